#pragma once

#include <QDialog>
#include <QUuid>

class DashboardStore;
class KelvoButton;
class TextInput;

// "Rename layout": a name field filled with the layout's name; "Rename" hands the text to
// the store (which trims it and ignores a blank one), "Cancel" and Escape change nothing.
class RenameLayoutDialog : public QDialog
{
    Q_OBJECT
public:
    RenameLayoutDialog(DashboardStore *store, const QUuid &layoutId, const QString &name, QWidget *parent = nullptr);

    TextInput *nameField() const { return m_name; }
    KelvoButton *renameButton() const { return m_rename; }
    KelvoButton *cancelButton() const { return m_cancel; }

private:
    TextInput *m_name;
    KelvoButton *m_rename;
    KelvoButton *m_cancel;
};
