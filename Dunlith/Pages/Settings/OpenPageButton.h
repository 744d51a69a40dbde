#pragma once

#include "DesignSystem/Components/KelvoButton.h"
#include "Shell/Model/AppDestination.h"

class AppActions;
class ShellModel;

// A button of the settings window that shows one page of the main window: the shell goes to
// the page, then the main window opens (again, if it was closed) in front of the settings.
class OpenPageButton : public KelvoButton
{
    Q_OBJECT

public:
    OpenPageButton(const QString &title, AppDestination destination, ShellModel *shell, AppActions *actions,
                   QWidget *parent = nullptr);
};
