// ExtensionCatalog: skills, commands and agents, the Markdown files of a configuration.
#include "Extensions/ExtensionCatalog.h"

#include "Base/SpacesAndTabs.h"
#include "Extensions/CatalogFiles.h"
#include "Extensions/CodePointOrder.h"
#include "Extensions/MarkdownFileText.h"
#include "MemoryHub/MCPIntegration.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The scope key is part of the id so that equal file names in two scopes stay apart, which holds
// as long as the scopes' keys differ.
QString itemId(ExtensionKind kind, const CodeScope &scope, const QString &key)
{
    return toRaw(kind) + u'|' + scope.key + u'|' + key;
}

void sortByName(QList<ExtensionItem> &items)
{
    sortByCodePoints(items, [](const ExtensionItem &item) { return item.name; });
}

// Two backslashes of a double-quoted value are one again, as the skill writer escapes a
// backslash and as YAML reads it; every other backslash stays as written.
QString singleBackslashes(const QString &value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        result += value.at(i);
        // Skipping the second backslash of a pair keeps it from starting a pair of its own: three
        // in a row become two, and four become two as well. The pair \n, a backslash and a letter,
        // is copied unchanged.
        if (value.at(i) == u'\\' && i + 1 < value.size() && value.at(i + 1) == u'\\')
            ++i;
    }
    return result;
}

// One character of quoting around a front matter value: "x" or 'x'.
QString unquoted(const QString &value)
{
    // front() needs a non-empty string, and a value that is a single quote character would
    // otherwise match itself as both opening and closing quote and come out empty.
    if (value.size() < 2)
        return value;
    const QChar first = value.front();
    if (first == u'"' && value.back() == first)
        return singleBackslashes(value.mid(1, value.size() - 2));
    if (first == u'\'' && value.back() == first)
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

// Reads simple "key: value" lines, not full YAML. Text whose first line is not "---" gives an
// empty map; in a block without a closing "---", lines are read to the end of the text.
QMap<QString, QString> ExtensionCatalog::frontmatter(const QString &text)
{
    const QStringList lines = MarkdownFileText::lines(text);
    QMap<QString, QString> pairs;
    if (lines.isEmpty() || trimmedOfSpacesAndTabs(lines.first()) != QLatin1String("---"))
        return pairs;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (trimmedOfSpacesAndTabs(line) == QLatin1String("---"))
            break;
        const qsizetype colon = line.indexOf(u':');
        // Lines indented with a space belong to a nested or continued value, so they must not
        // appear as keys of their own.
        if (colon < 0 || line.startsWith(u' '))
            continue;
        // The split is at the first colon, so "description: Use when: asked" gives the value "Use
        // when: asked". Trimming comes before unquoting because the quotes are recognised only at
        // the very ends. A repeated key keeps its last value.
        pairs.insert(trimmedOfSpacesAndTabs(line.left(colon)),
                     unquoted(trimmedOfSpacesAndTabs(line.mid(colon + 1))));
    }
    return pairs;
}

QString ExtensionCatalog::firstLine(const QString &text)
{
    QString body = text;
    if (text.startsWith(QLatin1String("---"))) {
        // The match is four characters long, so closing + 4 is just behind the dashes. In
        // "---\nname: a\n---\n# Title" it is found at 11, the body starts at 15 with a line break,
        // and the result is "Title". Without a closing line the whole text is searched.
        const qsizetype closing = text.indexOf(QLatin1String("\n---"), 3);
        if (closing >= 0)
            body = text.mid(closing + 4);
    }
    for (const QString &raw : MarkdownFileText::lines(body)) {
        const QString line = trimmedOfSpacesAndTabs(raw);
        if (line.isEmpty() || line.startsWith(QLatin1String("<!--")))
            continue;
        qsizetype begin = 0;
        qsizetype end = line.size();
        // Marks are taken from both ends, so "## Title ##" becomes "Title". The begin < end checks
        // stop a line made only of marks from being read past its ends; it yields an empty string.
        const auto mark = [](QChar c) { return c == u'#' || c == u' '; };
        while (begin < end && mark(line.at(begin)))
            ++begin;
        while (end > begin && mark(line.at(end - 1)))
            --end;
        return line.mid(begin, end - begin);
    }
    return {};
}

QList<ExtensionItem> ExtensionCatalog::skills(const CodeScope &scope)
{
    QList<ExtensionItem> items;
    for (const QString &folder : CatalogFiles::entries(scope.configDirectory + QStringLiteral("/skills"))) {
        const QString file = folder + QStringLiteral("/SKILL.md");
        // An entry without a readable SKILL.md is not a skill and is left out, which also covers
        // stray files in the folder.
        const std::optional<QString> text = MarkdownFileText::readUtf8(file);
        if (!text)
            continue;
        const QMap<QString, QString> front = frontmatter(*text);
        const QString folderName = QFileInfo(folder).fileName();

        ExtensionItem item;
        item.details.append({tr("Folder"), folder});
        if (front.contains(QStringLiteral("argument-hint")))
            item.details.append({tr("Arguments"), front.value(QStringLiteral("argument-hint"))});
        if (front.contains(QStringLiteral("allowed-tools")))
            item.details.append({tr("Allowed tools"), front.value(QStringLiteral("allowed-tools"))});
        // The id uses the folder name, not the name in the front matter: editing that name keeps
        // the id, and two skills that declare the same name remain distinct.
        item.id = itemId(ExtensionKind::skill, scope, folderName);
        item.kind = ExtensionKind::skill;
        item.name = front.value(QStringLiteral("name"), folderName);
        // The test is for the key, not for its content: a description that is present but empty
        // stays empty, and only a missing one is replaced by the first line of the text.
        item.description = front.contains(QStringLiteral("description")) ? front.value(QStringLiteral("description"))
                                                                          : firstLine(*text);
        if (front.contains(QStringLiteral("version")))
            item.version = front.value(QStringLiteral("version"));
        item.client = ExtensionItem::claudeCode;
        item.scope = scope.label;
        item.scopeKey = scope.key;
        item.path = folder;
        item.updated = CatalogFiles::modified(file);
        items.append(std::move(item));
    }
    // Sorting has to wait until the files are read, since a displayed name can differ from its
    // folder's name.
    sortByName(items);
    return items;
}

QList<ExtensionItem> ExtensionCatalog::markdownItems(const CodeScope &scope, ExtensionKind kind, const QString &folder)
{
    QList<ExtensionItem> items;
    for (const QString &file : CatalogFiles::entries(scope.configDirectory + u'/' + folder)) {
        const QFileInfo info(file);
        // The comparison is case-sensitive, so "notes.MD" is passed over.
        if (info.suffix() != QLatin1String("md"))
            continue;
        const std::optional<QString> text = MarkdownFileText::readUtf8(file);
        if (!text)
            continue;
        const QMap<QString, QString> front = frontmatter(*text);
        // Only the last suffix is dropped: "review.v2.md" gives "review.v2".
        const QString base = info.completeBaseName();

        ExtensionItem item;
        item.details.append({tr("File"), file});
        if (front.contains(QStringLiteral("model")))
            item.details.append({tr("Model"), front.value(QStringLiteral("model"))});
        if (front.contains(QStringLiteral("tools")))
            item.details.append({tr("Tools"), front.value(QStringLiteral("tools"))});
        else if (front.contains(QStringLiteral("allowed-tools")))
            item.details.append({tr("Tools"), front.value(QStringLiteral("allowed-tools"))});
        item.id = itemId(kind, scope, base);
        item.kind = kind;
        // A command is always named after its file, so review.md is shown as "/review" whatever
        // its front matter says. Other kinds prefer the front matter's name and fall back to the
        // file's.
        item.name = kind == ExtensionKind::command ? u'/' + base : front.value(QStringLiteral("name"), base);
        item.description = front.contains(QStringLiteral("description")) ? front.value(QStringLiteral("description"))
                                                                          : firstLine(*text);
        item.client = ExtensionItem::claudeCode;
        item.scope = scope.label;
        item.scopeKey = scope.key;
        item.path = file;
        item.updated = CatalogFiles::modified(file);
        // The marker is looked for in the whole text, front matter included, not in the parsed
        // pairs.
        item.managedByKelvo = text->contains(MCPIntegration::commandMarker);
        items.append(std::move(item));
    }
    sortByName(items);
    return items;
}
