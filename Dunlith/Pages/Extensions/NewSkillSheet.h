#pragma once

#include "Extensions/CodeScope.h"

#include <QDialog>
#include <QList>

#include <functional>

class KelvoButton;
class KelvoLabel;
class KelvoSelect;
class TextArea;
class TextInput;

// The form that creates a Claude Code skill: its configuration (offered only when there
// are two or more), a name, a description and instructions. Create is enabled while all
// three texts hold something and no skill is being written (off the window's thread); a
// failure shows under the fields and marks the name. Return runs Create only when it is
// enabled; Escape closes the sheet without writing.
class NewSkillSheet : public QDialog
{
    Q_OBJECT

public:
    // `currentScopes` is asked on Create, so that a configuration that went away meanwhile
    // is refused rather than replaced.
    NewSkillSheet(const QList<CodeScope> &scopes, std::function<QList<CodeScope>()> currentScopes,
                  QWidget *parent = nullptr);

    KelvoSelect *accountPicker() const { return m_picker; }
    TextInput *nameField() const { return m_name; }
    TextInput *descriptionField() const { return m_description; }
    TextArea *instructionsField() const { return m_instructions; }
    KelvoButton *createButton() const { return m_create; }
    // A skill is being written.
    bool isWriting() const { return m_writing; }
    KelvoButton *cancelButton() const { return m_cancel; }
    // The failure shown under the fields; empty when none.
    QString error() const;

signals:
    // A skill was created in this folder; the sheet then closes.
    void created(const QString &folder);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void create();
    void updateCreate();
    void showError(const QString &text);

    std::function<QList<CodeScope>()> m_currentScopes;
    QString m_scopeKey;
    KelvoSelect *m_picker = nullptr;
    TextInput *m_name;
    TextInput *m_description;
    TextArea *m_instructions;
    KelvoLabel *m_error;
    KelvoButton *m_cancel;
    KelvoButton *m_create;
    bool m_writing = false;
};
