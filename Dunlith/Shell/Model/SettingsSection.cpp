/*
 * Gives the settings sections their sidebar groups, translated titles and symbols. The functions
 * share no state but all depend on the enumeration: the groups and symbols name its cases, while
 * the titles rely on its numeric order. A new section therefore needs an entry in each of them, as
 * well as in the EnumTexts table in the header.
 */
#include "Shell/Model/SettingsSection.h"

#include "Shell/Model/AppDestination.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QCoreApplication>

const QList<QList<SettingsSection>> &settingsSectionGroups()
{
    using S = SettingsSection;
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The compiler does not check that the groups are complete: a section left out here would
    // simply be missing from them.
    static const QList<QList<SettingsSection>> groups {
        {S::general, S::appearance},
        {S::providers, S::accounts},
        {S::memory, S::sync, S::context, S::promptEngineer},
        {S::mcp, S::skills, S::hooks},
        {S::backup, S::privacy, S::shortcuts, S::about},
    };
    return groups;
}

QString title(SettingsSection section)
{
    // In the order of the enumeration.
    static constexpr std::array<const char *, 15> titles {
        QT_TRANSLATE_NOOP("SettingsSection", "General"),
        QT_TRANSLATE_NOOP("SettingsSection", "Appearance"),
        QT_TRANSLATE_NOOP("SettingsSection", "AI Providers"),
        QT_TRANSLATE_NOOP("SettingsSection", "AI Accounts"),
        QT_TRANSLATE_NOOP("SettingsSection", "Memory"),
        QT_TRANSLATE_NOOP("SettingsSection", "Synchronization"),
        QT_TRANSLATE_NOOP("SettingsSection", "Context Optimization"),
        QT_TRANSLATE_NOOP("SettingsSection", "Prompt Engineer"),
        QT_TRANSLATE_NOOP("SettingsSection", "MCP Servers"),
        QT_TRANSLATE_NOOP("SettingsSection", "Skills"),
        QT_TRANSLATE_NOOP("SettingsSection", "Hooks"),
        QT_TRANSLATE_NOOP("SettingsSection", "Backup & Restore"),
        QT_TRANSLATE_NOOP("SettingsSection", "Privacy & Security"),
        QT_TRANSLATE_NOOP("SettingsSection", "Keyboard Shortcuts"),
        QT_TRANSLATE_NOOP("SettingsSection", "About"),
    };
    // The enumeration value is the array index: sync is 5 and picks "Synchronization". Inserting a
    // case without its title at the same place would shift the titles after it. The literals stay
    // untranslated in the array and are looked up here, so the context must equal the one in
    // QT_TRANSLATE_NOOP.
    return QCoreApplication::translate("SettingsSection", titles[std::size_t(section)]);
}

QString systemImage(SettingsSection section)
{
    // There is no default label, so that a compiler with switch warnings on can point out a
    // section without a symbol.
    switch (section) {
    case SettingsSection::general: return u"gearshape"_symbol;
    case SettingsSection::appearance: return u"paintpalette"_symbol;
    case SettingsSection::providers: return u"cpu"_symbol;
    case SettingsSection::accounts: return u"person.2"_symbol;
    // Taken from the destination's overload, so the section and the memory page share one symbol.
    case SettingsSection::memory: return systemImage(AppDestination::memory);
    case SettingsSection::sync: return u"arrow.triangle.2.circlepath"_symbol;
    case SettingsSection::context: return u"text.badge.minus"_symbol;
    case SettingsSection::promptEngineer: return u"wand.and.stars"_symbol;
    case SettingsSection::mcp: return u"server.rack"_symbol;
    case SettingsSection::skills: return u"sparkles.rectangle.stack"_symbol;
    case SettingsSection::hooks: return u"arrow.triangle.branch"_symbol;
    case SettingsSection::backup: return u"externaldrive"_symbol;
    case SettingsSection::privacy: return u"lock.shield"_symbol;
    case SettingsSection::shortcuts: return u"keyboard"_symbol;
    case SettingsSection::about: return u"info.circle"_symbol;
    }
    // Reached only by a value that is none of the named cases; the result is then an empty string.
    return {};
}
