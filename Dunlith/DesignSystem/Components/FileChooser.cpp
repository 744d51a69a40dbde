#include "DesignSystem/Components/FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The folder of the last choice in this run; main thread only.
QString &lastChosenFolder()
{
    static QString folder;
    return folder;
}

// The folder itself when it exists, else its nearest existing parent; empty when none, or for
// a relative path (it would name a place in the working folder).
QString existingFolder(const QString &path)
{
    if (path.isEmpty() || QDir::isRelativePath(path))
        return {};
    QString folder = QDir::cleanPath(path);
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return {};
        folder = parent;
    }
    return folder;
}

} // namespace

QString FileChooser::startFolder(const QString &suggestedFolder)
{
    for (const QString &candidate : {lastChosenFolder(), suggestedFolder}) {
        if (const QString folder = existingFolder(candidate); !folder.isEmpty())
            return folder;
    }
    return QDir::homePath();
}

std::optional<QString> FileChooser::ask(const Request &request, QWidget *parent)
{
    QFileDialog dialog(parent, request.title, startFolder(request.suggestedFolder));
    if (request.kind == Kind::folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!request.nameFilter.isEmpty())
            dialog.setNameFilter(request.nameFilter);
    }
    if (!request.acceptLabel.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.acceptLabel);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    lastChosenFolder() = request.kind == Kind::folder ? chosen : QFileInfo(chosen).absolutePath();
    return chosen;
}
