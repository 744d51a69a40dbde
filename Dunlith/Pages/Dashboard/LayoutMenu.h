#pragma once

#include <QMenu>

class DashboardStore;
class QAction;

// The dashboard's layout menu, built from the store as it is when opened: the layouts to
// choose from (the active one checked), then new, duplicate, rename, reset and delete.
// Renaming is asked for through renameRequested(); the page shows the dialog.
class LayoutMenu : public QMenu
{
    Q_OBJECT
public:
    explicit LayoutMenu(DashboardStore *store, QWidget *parent = nullptr);

    QList<QAction *> layoutActions() const { return m_layouts; }
    QAction *newLayoutAction() const { return m_new; }
    QAction *duplicateAction() const { return m_duplicate; }
    QAction *renameAction() const { return m_rename; }
    QAction *resetAction() const { return m_reset; }
    QAction *deleteAction() const { return m_delete; }

signals:
    void renameRequested();

private:
    QList<QAction *> m_layouts;
    QAction *m_new;
    QAction *m_duplicate;
    QAction *m_rename;
    QAction *m_reset;
    QAction *m_delete;
};
