/*
 * Asks through FileChooser for a folder, borrowing the NewProjectSheet translation context for the
 * button.
 */
#include "Pages/Projects/FolderChooser.h"

#include "DesignSystem/Components/FileChooser.h"

#include <QCoreApplication>

std::optional<QString> chooseFolderWithDialog(QWidget *parent)
{
    return FileChooser::ask({.acceptLabel = QCoreApplication::translate("NewProjectSheet", "Choose")}, parent);
}
