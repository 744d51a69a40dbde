#include "Pages/Settings/ShortcutsSettings.h"

#include "Pages/Settings/SettingsForm.h"


QList<QPair<QString, QString>> ShortcutsSettings::shortcuts()
{
    return {
        {tr("Command palette"), QStringLiteral("Ctrl+K")},
        {tr("Dashboard … Analytics"), QStringLiteral("Ctrl+1 … Ctrl+8")},
        {tr("AI Accounts"), QStringLiteral("Ctrl+9")},
        {tr("Collapse or expand the sidebar"), QStringLiteral("Ctrl+Alt+S")},
        {tr("Settings"), QStringLiteral("Ctrl+,")},
        {tr("Generate a prompt (Prompt Engineer)"), QStringLiteral("Ctrl+Return")},
        {tr("Move in the palette"), tr("↑ ↓  then ↩")},
        {tr("Close the palette or a sheet"), QStringLiteral("Esc")},
    };
}

ShortcutsSettings::ShortcutsSettings(QWidget *parent)
    : QWidget(parent)
{
    SettingsForm *form = SettingsForm::filling(this);
    SettingsBlock *block = form->addBlock();
    for (const auto &[description, keys] : shortcuts())
        block->addValueRow(description, keys);
    block->setFooter(tr("Pages are also in the Go menu. Shortcuts can't be changed in this version."));
}
