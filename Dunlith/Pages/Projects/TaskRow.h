#pragma once

#include "KelvoCore/KelvoNode.h"

#include <QWidget>

class KelvoHub;
class KelvoLabel;
class QMenu;
class SymbolView;

// One task: a status symbol that opens the menu "Open", "In progress", "Done", the title
// (struck through and dimmed when done) and how long ago it changed. A choice is stored, also
// the current status again, through the hub's writer (the hub says so when it cannot be); the
// workspace shows it once written.
class TaskRow : public QWidget
{
    Q_OBJECT
public:
    TaskRow(KelvoHub *kelvo, const KelvoNode &task, QWidget *parent = nullptr);

    // The symbol of a status: an empty circle for open or none, half filled in progress, a
    // check when done.
    static QString statusSymbol(const std::optional<TaskStatus> &status);

    const KelvoNode &task() const { return m_task; }
    QWidget *statusButton() const { return m_button; }
    QMenu *statusMenu() const { return m_menu; }
    KelvoLabel *titleLabel() const { return m_title; }
    void choose(TaskStatus status);

private:
    // The status button's name: "Status of %1: open", %1 standing for the title.
    static QString statusName(const KelvoNode &task);

    KelvoHub *m_kelvo;
    KelvoNode m_task;
    QWidget *m_button;
    QMenu *m_menu;
    KelvoLabel *m_title;
};
