/*
 * Lists the keyboard shortcuts as rows of text: shortcuts builds the pairs and the constructor
 * puts them into one form block. No key is bound here, so a change to a real shortcut has to be
 * repeated in this list.
 */
#include "Pages/Settings/ShortcutsSettings.h"

#include "Pages/Settings/SettingsForm.h"

#include <QKeySequence>

namespace {

// Keys as Qt writes them for the desktop, in the interface language ("Ctrl+Retour" in French).
QString keys(const QKeySequence &sequence)
{
    return sequence.toString(QKeySequence::NativeText);
}

} // namespace

QList<QPair<QString, QString>> ShortcutsSettings::shortcuts()
{
    // Built at each call, so the texts follow the translation in force then. The second row gives
    // a range by its two ends, 1 and 8; 9 has its own row.
    return {
        {tr("Command palette"), keys(Qt::CTRL | Qt::Key_K)},
        {tr("Dashboard … Analytics"), keys(Qt::CTRL | Qt::Key_1) + QStringLiteral(" … ") + keys(Qt::CTRL | Qt::Key_8)},
        {tr("AI Accounts"), keys(Qt::CTRL | Qt::Key_9)},
        {tr("Collapse or expand the sidebar"), keys(Qt::CTRL | Qt::ALT | Qt::Key_S)},
        {tr("Settings"), keys(Qt::CTRL | Qt::Key_Comma)},
        {tr("Generate a prompt (Prompt Engineer)"), keys(Qt::CTRL | Qt::Key_Return)},
        {tr("Move in the palette"), tr("↑ ↓  then ↩")},
        {tr("Close the palette or a sheet"), keys(Qt::Key_Escape)},
    };
}

ShortcutsSettings::ShortcutsSettings(QWidget *parent)
    : QWidget(parent)
{
    SettingsForm *form = SettingsForm::filling(this);
    SettingsBlock *block = form->addBlock();
    // Inside this loop `keys` is the text of the pair and hides the helper function of that name.
    for (const auto &[description, keys] : shortcuts())
        block->addValueRow(description, keys);
    block->setFooter(tr("Pages are also in the Go menu. Shortcuts can't be changed in this version."));
}
