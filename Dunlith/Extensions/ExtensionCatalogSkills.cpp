// ExtensionCatalog: creating a skill folder with its SKILL.md.
#include "Extensions/ExtensionCatalog.h"

#include "Base/Graphemes.h"
#include "Base/SpacesAndTabs.h"
#include "Extensions/MarkdownFileText.h"
#include "Platform/AtomicFile.h"
#include "Platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

namespace {

constexpr qsizetype longestSkillName = 64;

bool isCombiningMark(uint c)
{
    return (U_GET_GC_MASK(UChar32(c)) & U_GC_M_MASK) != 0;
}

// A lower-case letter of any script (its marks may follow it), a number of any script
// (digits, fractions, Roman numerals), or "-".
bool isNameCharacter(const QString &character)
{
    const QList<uint> scalars = character.toUcs4();
    if (scalars.isEmpty())
        return false;
    const UChar32 first = UChar32(scalars.first());
    if (scalars.size() == 1 && first == U'-')
        return true;
    if (u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) != U_NT_NONE)
        return true;
    if (!u_hasBinaryProperty(first, UCHAR_LOWERCASE))
        return false;
    return std::all_of(scalars.cbegin() + 1, scalars.cend(), [](uint c) {
        return u_hasBinaryProperty(UChar32(c), UCHAR_LOWERCASE) || isCombiningMark(c);
    });
}

bool isValidName(const QString &name)
{
    if (name.isEmpty() || graphemeCount(name) > longestSkillName)
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        if (!isNameCharacter(name.mid(start, end - start)))
            return false;
        start = end;
    }
    return true;
}

// One line of a double-quoted front matter value that YAML reads as typed: every line
// break and control character but tab becomes a space, double quotes become single
// quotes, and a backslash is escaped.
QString quotableDescription(const QString &description)
{
    QString result;
    result.reserve(description.size());
    for (qsizetype i = 0; i < description.size(); ++i) {
        const QChar c = description.at(i);
        if (c == u'\r' && i + 1 < description.size() && description.at(i + 1) == u'\n')
            continue;  // CR LF is one line break, hence one space
        if (MarkdownFileText::isLineBreak(c) || (c.category() == QChar::Other_Control && c != u'\t'))
            result += u' ';
        else if (c == u'"')
            result += u'\'';
        else if (c == u'\\')
            result += QStringLiteral("\\\\");
        else
            result += c;
    }
    return result;
}

bool somethingAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

ExtensionCatalog::CreateError::CreateError(Kind kind, QString description)
    : KelvoError(std::move(description))
    , m_kind(kind)
{
}

ExtensionCatalog::CreateError ExtensionCatalog::CreateError::exists(const QString &name)
{
    return {Kind::exists, tr("A skill named \u201C%1\u201D already exists.").arg(name)};
}

ExtensionCatalog::CreateError ExtensionCatalog::CreateError::invalidName()
{
    return {Kind::invalidName, tr("Use lowercase letters, digits and hyphens for the skill name.")};
}

QString ExtensionCatalog::createSkill(const QString &name, const QString &description, const QString &instructions,
                                      const CodeScope &scope)
{
    const QString skillName = trimmedOfSpacesAndTabs(name);
    if (!isValidName(skillName))
        throw CreateError::invalidName();
    const QString folder = scope.configDirectory + QStringLiteral("/skills/") + skillName;
    if (somethingAt(folder))
        throw CreateError::exists(skillName);

    const QString text = QStringLiteral("---\nname: ") + skillName + QStringLiteral("\ndescription: \"")
                         + quotableDescription(description) + QStringLiteral("\"\n---\n\n") + instructions.trimmed()
                         + u'\n';
    if (const auto created = Folders::create(folder); !created)
        throw created.error();
    const QString file = folder + QStringLiteral("/SKILL.md");
    if (const auto written = AtomicFile::write(file, text.toUtf8(), {.links = FileLinks::followAnywhere}); !written) {
        // Left behind, the empty folder would make every retry fail with "already exists".
        QDir().rmdir(folder);
        throw KelvoError(tr("Couldn't write %1: %2").arg(file, written.error().description()));
    }
    return folder;
}
