/*
 * Compares the texts that sources mark for translation with a committed French file, and that file
 * with its compiled form. Qt's own tools do the reading: check() has lupdate extract the marked
 * texts into a temporary file, and checkCompiled() has lconvert turn the compiled file back into
 * the same XML. readEntries() then parses either kind into entries, and fault() decides whether
 * one entry counts as finished. Both checks return an error when they could not be carried out and
 * otherwise a list of faults, which is empty when all is in order.
 */
#include "TranslationCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>

namespace TranslationCheck {
namespace {

// French has two plural forms: one (0 and 1) and more.
constexpr int frenchPluralForms = 2;

// Reads one message element up to its end tag. Each child must be consumed whole, by
// readElementText() or skipCurrentElement(), because readNextStartElement() stops at the next end
// tag and would otherwise leave the loop too early.
Entry readMessage(QXmlStreamReader &xml, const QString &context)
{
    Entry entry;
    entry.context = context;
    entry.plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment")) {
            entry.comment = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The type is empty when the attribute is absent, which is how a finished translation
            // is written.
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            if (!entry.plural) {
                // A single text always adds one form, even an empty one, which fault() then
                // reports as empty. A plural holds its forms in child elements, which
                // readElementText() would treat as an error.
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

// Each message takes the context name read so far, so the name element has to come before the
// messages, as it does in TS files.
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

// Lists the headers and sources directly in the folder, sorted by name; subfolders are not
// searched.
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

// Returns nothing when the file cannot be opened, has another root element or is malformed. An
// empty list is a valid file without entries, and callers rely on the difference.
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
    // The loops end in the same way at the end of the document and at a syntax error, so only this
    // check keeps a half-read file from passing as complete.
    if (xml.hasError())
        return std::nullopt;
    return entries;
}

// Returns the first reason why an entry is not usable, or an empty string for a finished one. The
// type is tested before the forms, so an unfinished plural with one form is reported as unfinished
// and not for its number of forms.
QString fault(const Entry &entry)
{
    if (entry.type == QLatin1String("vanished") || entry.type == QLatin1String("obsolete"))
        return QStringLiteral("marked %1, so the build leaves it out").arg(entry.type);
    if (entry.type == QLatin1String("unfinished"))
        return QStringLiteral("no finished French translation");
    if (entry.plural && entry.forms.size() != frenchPluralForms)
        return QStringLiteral("%1 plural form(s) where French has %2").arg(entry.forms.size()).arg(frenchPluralForms);
    // Reached when the message had no translation element at all.
    if (entry.forms.isEmpty())
        return QStringLiteral("no French translation");
    for (const QString &form : entry.forms) {
        if (form.trimmed().isEmpty())
            return QStringLiteral("an empty French translation");
    }
    return {};
}

// Derives the library's name from its folder. DesignSystem/Tokens becomes Design_System/Tokens,
// then Design_System_Tokens, and ends as kelvo_design_system_tokens. A run of capitals is not
// split. A leading kelvo_ is cut off before the prefix is added, so KelvoCore gives kelvo_core.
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
        // Only folders without subfolders count as libraries: with Pages/KnowledgeGraph present,
        // Pages itself is passed over.
        if (!QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
            continue;
        found.append({folder, libraryName(root.relativeFilePath(folder))});
    }
    // QDirIterator promises no order; sorting gives the same list on every machine.
    std::sort(found.begin(), found.end(), [](const Library &a, const Library &b) { return a.name < b.name; });
    return found;
}


namespace {

struct Extracted
{
    QString error;
    QList<Entry> texts;
    QStringList unplaced;  // lupdate's warnings about a tr() it cannot place in a class
};

// Runs lupdate over the folder's sources and returns what it found. The temporary folder is
// deleted on return, so the entries are read before that. The output takes the committed file's
// name because lupdate can tell the target language from an ending such as _fr.
Extracted extract(const QString &folder, const QString &includeRoot, const QString &fileName)
{
    QTemporaryDir work;
    if (!work.isValid())
        return {QStringLiteral("no temporary folder: ") + work.errorString(), {}, {}};
    const QString extracted = work.filePath(fileName);
    QProcess lupdate;
    lupdate.start(QStringLiteral(KELVO_LUPDATE),
                  QStringList{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                              QStringLiteral("-I"), includeRoot}
                      + sourcesOf(folder) + QStringList{QStringLiteral("-ts"), extracted});
    // waitForFinished() also returns false when the program could not be started; errorString()
    // then says why.
    if (!lupdate.waitForFinished(60000) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0)
        return {QStringLiteral("lupdate failed: ") + lupdate.errorString() + QLatin1Char(' ')
                    + QString::fromLocal8Bit(lupdate.readAllStandardError()),
                {}, {}};
    Extracted result;
    const QStringList warnings = QString::fromLocal8Bit(lupdate.readAllStandardError()).split(QLatin1Char('\n'));
    // lupdate reports these calls only as warnings and still succeeds. They are collected before
    // the test for an output file, so a library whose only tr() cannot be placed is still
    // reported.
    for (const QString &warning : warnings) {
        if (warning.contains(QLatin1String("cannot be called without context")))
            result.unplaced.append(warning.trimmed());
    }
    if (!QFile::exists(extracted))
        return result;  // no marked text
    const std::optional<QList<Entry>> texts = readEntries(extracted);
    if (!texts)
        return {QStringLiteral("lupdate's output is unreadable: ") + extracted, {}, {}};
    result.texts = *texts;
    return result;
}

// Context, source and comment together identify a text, so the same words in two classes are two
// entries. The plural flag is left out on purpose of matching: a text that became a plural still
// finds its entry and gets one precise fault instead of one as missing and one as removed.
bool sameText(const Entry &a, const Entry &b)
{
    return a.context == b.context && a.source == b.source && a.comment == b.comment;
}

QString describe(const Entry &entry)
{
    return entry.context + QStringLiteral(": “") + entry.source + QStringLiteral("”");
}

// What is wrong with the committed entry of a text the sources mark, or empty.
QString faultOfCommitted(const Entry &text, const Entry *committed)
{
    if (!committed)
        return QStringLiteral("not in the French file");
    // This has to come before fault(), which judges the committed entry by its own kind: one
    // French form would pass there even if the sources now ask for a plural.
    if (committed->plural != text.plural)
        return text.plural ? QStringLiteral("a plural in the sources but a single text in the French file")
                           : QStringLiteral("a single text in the sources but a plural in the French file");
    return fault(*committed);
}

} // namespace

Result check(const QString &folder, const QString &includeRoot, const QString &committedFile)
{
    // A folder without sources has nothing to translate, and lupdate is not run for it.
    if (sourcesOf(folder).isEmpty())
        return {};
    const Extracted extracted = extract(folder, includeRoot, QFileInfo(committedFile).fileName());
    if (!extracted.error.isEmpty())
        return {extracted.error, {}};
    QList<Entry> committed;
    // A missing file leaves the list empty, so every marked text becomes a fault. A file that
    // exists but cannot be parsed ends the check with an error.
    if (QFile::exists(committedFile)) {
        const std::optional<QList<Entry>> entries = readEntries(committedFile);
        if (!entries)
            return {QStringLiteral("unreadable: ") + committedFile, {}};
        committed = *entries;
    }

    Result result;
    // A tr() that lupdate cannot place in a class is left out of every file, so its text
    // would stay English without any entry showing it.
    for (const QString &warning : extracted.unplaced)
        result.faults.append(warning + QStringLiteral(": the text is never extracted"));
    for (const Entry &text : extracted.texts) {
        const auto found = std::find_if(committed.cbegin(), committed.cend(),
                                        [&](const Entry &entry) { return sameText(entry, text); });
        const QString why = faultOfCommitted(text, found == committed.cend() ? nullptr : &*found);
        if (!why.isEmpty())
            result.faults.append(describe(text) + QStringLiteral(": ") + why);
    }
    // The opposite direction finds entries whose text has gone from the sources, whatever their
    // type. A vanished entry whose text is still marked was already reported in the loop above.
    for (const Entry &entry : committed) {
        const bool marked = std::any_of(extracted.texts.cbegin(), extracted.texts.cend(),
                                        [&](const Entry &text) { return sameText(entry, text); });
        if (!marked)
            result.faults.append(describe(entry) + QStringLiteral(": no longer in the sources"));
    }
    return result;
}

// Compares numbers, not texts: the entries in the compiled file must be as many as the committed
// entries without a fault. With 2 finished entries and 1 compiled translation, the result is one
// fault giving both numbers.
Result checkCompiled(const QString &committedFile, const QString &compiledFile)
{
    const std::optional<QList<Entry>> committed = readEntries(committedFile);
    if (!committed)
        return {QStringLiteral("unreadable: ") + committedFile, {}};
    // A missing compiled file is what the check looks for, so it goes into the faults, while an
    // unreadable committed file is an error.
    if (!QFile::exists(compiledFile))
        return {{}, {QStringLiteral("the build made no %1").arg(compiledFile)}};
    QTemporaryDir work;
    if (!work.isValid())
        return {QStringLiteral("no temporary folder: ") + work.errorString(), {}};
    const QString readBack = work.filePath(QStringLiteral("compiled.ts"));
    QProcess lconvert;
    lconvert.start(QStringLiteral(KELVO_LCONVERT),
                   {QStringLiteral("-i"), compiledFile, QStringLiteral("-of"), QStringLiteral("ts"),
                    QStringLiteral("-o"), readBack});
    if (!lconvert.waitForFinished(60000) || lconvert.exitStatus() != QProcess::NormalExit || lconvert.exitCode() != 0)
        return {QStringLiteral("lconvert failed: ") + lconvert.errorString() + QLatin1Char(' ')
                    + QString::fromLocal8Bit(lconvert.readAllStandardError()),
                {}};
    const std::optional<QList<Entry>> compiled = readEntries(readBack);
    if (!compiled)
        return {QStringLiteral("lconvert's output is unreadable: ") + readBack, {}};
    // Uses the same test as check(), so entries marked vanished, unfinished or empty are not
    // expected in the compiled file.
    const qsizetype finished = std::count_if(committed->cbegin(), committed->cend(),
                                             [](const Entry &entry) { return fault(entry).isEmpty(); });
    if (compiled->size() == finished)
        return {};
    return {{}, {QStringLiteral("%1 holds %2 translation(s) where %3 has %4 finished entries")
                     .arg(QFileInfo(compiledFile).fileName())
                     .arg(compiled->size())
                     .arg(QFileInfo(committedFile).fileName())
                     .arg(finished)}};
}

} // namespace TranslationCheck
