#pragma once

#include "Settings/HookSwitch.h"
#include "Shell/Model/AppEnvironment.h"

#include <QFuture>
#include <QList>
#include <QWidget>

class KelvoLabel;
class KelvoToggle;
class QVBoxLayout;

// The Hooks section: per Claude Code scope, how many hooks its settings file defines and a
// switch that lets them run or stops them all (Claude Code's own disableAllHooks). The
// files are read when the section is shown and again after every switch, off the window's
// thread; the switches are held (they keep the keyboard but take no press) while a reading or
// a switch is under way.
class HooksSettings : public QWidget
{
    Q_OBJECT

public:
    explicit HooksSettings(const AppEnvironment &environment, QWidget *parent = nullptr);

    // The switch of the scope with this configuration folder; null when none.
    KelvoToggle *switchFor(const QString &configDirectory) const;
    // The hook count shown for that scope.
    QString countFor(const QString &configDirectory) const;
    int switchCount() const { return int(m_rows.size()); }
    KelvoLabel *error() const { return m_error; }
    // A reading or a switch is under way.
    bool isBusy() const { return m_pending > 0; }

    // "1 hook", "3 hooks"
    static QString countText(int count);

    void reload();
    void set(const CodeScope &scope, bool runHooks);

signals:
    // The files were read and shown, and nothing else is under way.
    void settled();

private:
    void run(QFuture<HookSwitch::Reading> work);
    void apply(const HookSwitch::Reading &reading);
    void setBusy(bool busy);
    QList<CodeScope> currentScopes() const;
    struct Row
    {
        QString configDirectory;
        KelvoToggle *toggle;
        KelvoLabel *count;
    };
    void rebuildRows(const QList<HookSwitch> &switches);
    const Row *row(const QString &configDirectory) const;

    AppEnvironment m_environment;
    QWidget *m_rowsHolder;
    QVBoxLayout *m_rowsLayout;
    QList<Row> m_rows;
    KelvoLabel *m_error;
    int m_pending = 0;
    quint64 m_generation = 0;
};
