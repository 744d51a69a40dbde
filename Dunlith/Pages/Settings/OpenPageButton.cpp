/*
 * Ties a click to two steps, each skipped when its object is null. The lambda holds plain
 * pointers, so the shell and the actions must outlive the button.
 */
#include "Pages/Settings/OpenPageButton.h"

#include "Shell/Model/AppActions.h"
#include "Shell/Model/ShellModel.h"

OpenPageButton::OpenPageButton(const QString &title, AppDestination destination, ShellModel *shell,
                               AppActions *actions, QWidget *parent)
    : KelvoButton(title, KelvoButtonKind::Secondary, KelvoControlSize::Small, parent)
{
    connect(this, &QAbstractButton::clicked, this, [destination, shell, actions] {
        if (shell)
            shell->go(destination);
        if (actions)
            actions->openMainWindow();
    });
}
