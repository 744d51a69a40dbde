#include "TranslationCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace TranslationCheck {
namespace {

// French has two plural forms: one (0 and 1) and more.
constexpr int frenchPluralForms = 2;

Entry readMessage(QXmlStreamReader &xml, const QString &context)
{
    Entry entry;
    entry.context = context;
    entry.plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            if (!entry.plural) {
                entry.forms.append(xml.readElementText());
                continue;
            }
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("numerusform"))
                    entry.forms.append(xml.readElementText());
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return entry;
}

void readContext(QXmlStreamReader &xml, QList<Entry> &entries)
{
    QString name;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("name"))
            name = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            entries.append(readMessage(xml, name));
        else
            xml.skipCurrentElement();
    }
}

QStringList sourcesOf(const QString &folder)
{
    QStringList sources;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        sources.append(dir.filePath(name));
    return sources;
}

} // namespace

std::optional<QList<Entry>> readEntries(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("TS"))
        return std::nullopt;
    QList<Entry> entries;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("context"))
            readContext(xml, entries);
        else
            xml.skipCurrentElement();
    }
    if (xml.hasError())
        return std::nullopt;
    return entries;
}

QString fault(const Entry &entry)
{
    if (entry.type == QLatin1String("vanished") || entry.type == QLatin1String("obsolete"))
        return QStringLiteral("no longer in the sources");
    if (entry.type == QLatin1String("unfinished"))
        return QStringLiteral("no finished French translation");
    if (entry.plural && entry.forms.size() != frenchPluralForms)
        return QStringLiteral("%1 plural form(s) where French has %2").arg(entry.forms.size()).arg(frenchPluralForms);
    if (entry.forms.isEmpty())
        return QStringLiteral("no French translation");
    for (const QString &form : entry.forms) {
        if (form.trimmed().isEmpty())
            return QStringLiteral("an empty French translation");
    }
    return {};
}

QString libraryName(const QString &relativeFolder)
{
    static const QRegularExpression wordStart(QStringLiteral("([a-z0-9])([A-Z])"));
    QString name = relativeFolder;
    name.replace(wordStart, QStringLiteral("\\1_\\2"));
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name = name.toLower();
    if (name.startsWith(QLatin1String("kelvo_")))
        name.remove(0, 6);
    return QStringLiteral("kelvo_") + name;
}

QList<Library> libraries(const QString &includeRoot)
{
    QList<Library> found;
    const QDir root(includeRoot);
    QDirIterator it(includeRoot, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString folder = it.next();
        if (!QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
            continue;
        found.append({folder, libraryName(root.relativeFilePath(folder))});
    }
    std::sort(found.begin(), found.end(), [](const Library &a, const Library &b) { return a.name < b.name; });
    return found;
}

Result check(const QString &folder, const QString &includeRoot, const QString &committedFile)
{
    const QStringList sources = sourcesOf(folder);
    if (sources.isEmpty())
        return {};
    QTemporaryDir work;
    if (!work.isValid())
        return {QStringLiteral("no temporary folder: ") + work.errorString(), {}};
    const QString updated = work.filePath(QFileInfo(committedFile).fileName());
    if (QFile::exists(committedFile) && !QFile::copy(committedFile, updated))
        return {QStringLiteral("couldn't copy ") + committedFile, {}};

    QProcess lupdate;
    lupdate.start(QStringLiteral(KELVO_LUPDATE),
                  QStringList{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                              QStringLiteral("-I"), includeRoot}
                      + sources + QStringList{QStringLiteral("-ts"), updated});
    if (!lupdate.waitForFinished(60000) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0)
        return {QStringLiteral("lupdate failed: ") + lupdate.errorString() + QLatin1Char(' ')
                    + QString::fromLocal8Bit(lupdate.readAllStandardError()),
                {}};
    if (!QFile::exists(updated))
        return {};  // no marked text and no committed file
    const std::optional<QList<Entry>> entries = readEntries(updated);
    if (!entries)
        return {QStringLiteral("lupdate's output is unreadable: ") + updated, {}};

    Result result;
    // A tr() that lupdate cannot place in a class is left out of the file, so its text would
    // stay English without any entry showing it.
    const QStringList warnings = QString::fromLocal8Bit(lupdate.readAllStandardError()).split(QLatin1Char('\n'));
    for (const QString &warning : warnings) {
        if (warning.contains(QLatin1String("cannot be called without context")))
            result.faults.append(warning.trimmed() + QStringLiteral(": the text is never extracted"));
    }
    for (const Entry &entry : *entries) {
        const QString why = fault(entry);
        if (!why.isEmpty())
            result.faults.append(entry.context + QStringLiteral(": “") + entry.source + QStringLiteral("”: ") + why);
    }
    return result;
}

} // namespace TranslationCheck
