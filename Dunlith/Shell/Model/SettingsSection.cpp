#include "Shell/Model/SettingsSection.h"

#include "Shell/Model/AppDestination.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QCoreApplication>

#include <array>

namespace {

struct Section
{
    SettingsSection section;
    const char *raw;
    const char *title;
};

constexpr std::array sections {
    Section {SettingsSection::general, "general", QT_TRANSLATE_NOOP("SettingsSection", "General")},
    Section {SettingsSection::appearance, "appearance", QT_TRANSLATE_NOOP("SettingsSection", "Appearance")},
    Section {SettingsSection::providers, "providers", QT_TRANSLATE_NOOP("SettingsSection", "AI Providers")},
    Section {SettingsSection::accounts, "accounts", QT_TRANSLATE_NOOP("SettingsSection", "AI Accounts")},
    Section {SettingsSection::memory, "memory", QT_TRANSLATE_NOOP("SettingsSection", "Memory")},
    Section {SettingsSection::sync, "sync", QT_TRANSLATE_NOOP("SettingsSection", "Synchronization")},
    Section {SettingsSection::context, "context", QT_TRANSLATE_NOOP("SettingsSection", "Context Optimization")},
    Section {SettingsSection::promptEngineer, "promptEngineer", QT_TRANSLATE_NOOP("SettingsSection", "Prompt Engineer")},
    Section {SettingsSection::mcp, "mcp", QT_TRANSLATE_NOOP("SettingsSection", "MCP Servers")},
    Section {SettingsSection::skills, "skills", QT_TRANSLATE_NOOP("SettingsSection", "Skills")},
    Section {SettingsSection::hooks, "hooks", QT_TRANSLATE_NOOP("SettingsSection", "Hooks")},
    Section {SettingsSection::backup, "backup", QT_TRANSLATE_NOOP("SettingsSection", "Backup & Restore")},
    Section {SettingsSection::privacy, "privacy", QT_TRANSLATE_NOOP("SettingsSection", "Privacy & Security")},
    Section {SettingsSection::shortcuts, "shortcuts", QT_TRANSLATE_NOOP("SettingsSection", "Keyboard Shortcuts")},
    Section {SettingsSection::about, "about", QT_TRANSLATE_NOOP("SettingsSection", "About")},
};

const Section &entry(SettingsSection section)
{
    return sections[std::size_t(section)];
}

} // namespace

QString toRaw(SettingsSection section)
{
    return QString::fromLatin1(entry(section).raw);
}

std::optional<SettingsSection> settingsSectionFromRaw(const QString &raw)
{
    for (const Section &candidate : sections) {
        if (raw == QLatin1StringView(candidate.raw))
            return candidate.section;
    }
    return std::nullopt;
}

const QList<SettingsSection> &allSettingsSections()
{
    static const QList<SettingsSection> all = [] {
        QList<SettingsSection> list;
        for (const Section &candidate : sections)
            list.append(candidate.section);
        return list;
    }();
    return all;
}

QString title(SettingsSection section)
{
    return QCoreApplication::translate("SettingsSection", entry(section).title);
}

QString systemImage(SettingsSection section)
{
    switch (section) {
    case SettingsSection::general: return u"gearshape"_symbol;
    case SettingsSection::appearance: return u"paintpalette"_symbol;
    case SettingsSection::providers: return u"cpu"_symbol;
    case SettingsSection::accounts: return u"person.2"_symbol;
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
    return {};
}
