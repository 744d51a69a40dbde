#pragma once

#include "Shell/Model/AppEnvironment.h"
#include "Shell/Model/PaletteCommand.h"
#include "Shell/Views/PaletteCommands.h"

#include <QList>
#include <QWidget>

class KelvoLabel;
class PaletteRow;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The command palette laid over the main window: a dimmed backdrop and a panel with a
// search field above the matching commands. Arrows move the highlight, Return runs the
// highlighted command, Escape or a click on the backdrop closes it; a click on a row runs
// that row. Running closes the palette first. The results are computed afresh on every
// change of the query and of the state the commands show.
class CommandPalette : public QWidget
{
    Q_OBJECT

public:
    CommandPalette(const AppEnvironment &environment, PaletteCommands::ContextBuilder buildContext,
                   QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_field; }
    const QList<PaletteCommand> &results() const { return m_results; }
    int selection() const { return m_selection; }
    QList<PaletteRow *> rows() const { return m_rows; }
    // The group headers shown, in order.
    QStringList headers() const;
    // The "No results" text, or null while there are results.
    KelvoLabel *emptyState() const { return m_empty; }
    QWidget *panel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void evaluate();
    void setSelection(int selection);
    void run();
    void close();
    void placePanel();

    const AppEnvironment m_environment;
    const PaletteCommands::ContextBuilder m_buildContext;
    QWidget *m_panel;
    QLineEdit *m_field;
    QScrollArea *m_scroll;
    QWidget *m_list = nullptr;
    KelvoLabel *m_empty = nullptr;
    QVBoxLayout *m_resultsLayout;
    QList<PaletteCommand> m_results;
    QList<PaletteRow *> m_rows;
    QList<KelvoLabel *> m_headers;
    int m_selection = 0;
};
