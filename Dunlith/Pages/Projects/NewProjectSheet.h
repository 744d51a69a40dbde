#pragma once

#include "KelvoCore/KelvoProject.h"
#include "Pages/Projects/FolderChooser.h"

#include <QDialog>

#include <functional>
#include <optional>

class KelvoButton;
class KelvoHub;
class KelvoLabel;
class PathLabel;
class TextArea;
class TextInput;

// The sheet that creates a project: a name, an optional folder and a description. Creating
// sets the project up in the memory (an existing project with the same folder or name is
// reused), scans the folder into it as inferred memories, and hands the project as stored to
// onCreate, once written (off the window's thread; Create waits meanwhile). A failure shows
// under the fields and keeps them. Window-modal; Escape cancels, Return creates while Create
// is enabled.
class NewProjectSheet : public QDialog
{
    Q_OBJECT
public:
    using OnCreate = std::function<void(const KelvoProject &project)>;

    NewProjectSheet(KelvoHub *kelvo, FolderChooser chooseFolder, OnCreate onCreate, QWidget *parent = nullptr);

    TextInput *nameField() const { return m_name; }
    TextArea *descriptionField() const { return m_summary; }
    KelvoButton *chooseButton() const { return m_choose; }
    KelvoButton *createButton() const { return m_create; }
    KelvoButton *cancelButton() const { return m_cancel; }
    PathLabel *folderLabel() const { return m_folderLabel; }
    // Hidden while there is no message.
    KelvoLabel *messageLabel() const { return m_message; }
    const std::optional<QString> &folder() const { return m_folder; }

    void chooseFolder();
    void create();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *field(const QString &label, QWidget *content);
    QWidget *folderRow();
    QWidget *buttonRow();
    void updateCreateEnabled();
    void showError(const QString &text);

    KelvoHub *m_kelvo;
    FolderChooser m_chooseFolder;
    OnCreate m_onCreate;
    std::optional<QString> m_folder;
    bool m_creating = false;

    TextInput *m_name;
    PathLabel *m_folderLabel = nullptr;
    KelvoButton *m_choose = nullptr;
    TextArea *m_summary;
    KelvoLabel *m_message;
    KelvoButton *m_cancel = nullptr;
    KelvoButton *m_create = nullptr;
};
