#pragma once

#include "Shell/Model/AppEnvironment.h"
#include "Shell/Model/PaletteCommand.h"
#include "Shell/Views/PaletteCommands.h"
#include "Shell/Views/PaletteList.h"

#include <QFuture>
#include <QList>
#include <QWidget>

class KelvoLabel;
class PaletteModel;
class QLineEdit;

// The command palette laid over the main window: a dimmed backdrop and a panel with a
// search field above the matching commands. Arrows move the highlight, Return runs the
// highlighted command, Escape or a click on the backdrop closes it; a click on a row runs
// that row. Running closes the palette first. The commands are read when the palette opens
// and again when the state they show changes; a keystroke only filters them.
class CommandPalette : public QWidget
{
    Q_OBJECT

public:
    CommandPalette(const AppEnvironment &environment, PaletteCommands::ContextBuilder buildContext,
                   QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_field; }
    PaletteModel *model() const { return m_model; }
    QListView *list() const { return m_list; }
    QList<PaletteCommand> results() const;
    int selection() const;
    // The group headers shown, in order.
    QStringList headers() const;
    // The "No results" text, shown while there are no results.
    KelvoLabel *emptyState() const { return m_empty; }
    // Why the memory search failed, shown while it did.
    KelvoLabel *searchError() const { return m_searchError; }
    QWidget *panel() const { return m_panel; }

signals:
    // A command is about to run: the palette closes for it.
    void commandChosen();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readCommands();
    QFuture<QList<PaletteCommand>> searchMemories(const QString &query);
    void showResults();
    void setSelection(int row);
    void run();
    void close();
    void fitList();
    void placePanel();

    const AppEnvironment m_environment;
    const PaletteCommands::ContextBuilder m_buildContext;
    QList<KelvoProject> m_projects;
    PaletteModel *m_model;
    QWidget *m_panel;
    QLineEdit *m_field;
    PaletteList *m_list;
    KelvoLabel *m_empty;
    KelvoLabel *m_searchError;
    // The height of the rows shown, up to the list's greatest height.
    int m_rowsHeight = 0;
};
