#pragma once

#include "Accounts/ClaudeAccountsModel.h"

#include <QWidget>

#include <functional>
#include <optional>

class Badge;
class KelvoButton;
class KelvoLabel;
class ProgressIndicator;
class SymbolView;

// One account of the Claude account picker: its choice mark (only when the picker is
// selectable), its name lines, Connect or "Limit reached", and, once signed in, its
// usage bars or why they are missing. Painted on the subtle accent when selected.
class ClaudeAccountPickerRow : public QWidget
{
    Q_OBJECT
public:
    // Everything one row shows, worked out by the picker.
    struct Content
    {
        ClaudeAccountRow row;
        QString displayName;
        QString detail;
        enum class Trailing { nothing, connect, limitReached } trailing = Trailing::nothing;
        // (label, used fraction) per usage window shown.
        QList<QPair<QString, double>> bars;
        std::optional<QString> usageFailure;
    };
    enum class Mark { none, unselected, selected };

    ClaudeAccountPickerRow(Content content, Mark mark, QWidget *parent = nullptr);

    const Content &content() const { return m_content; }
    Mark mark() const { return m_mark; }
    bool isSelected() const { return m_mark == Mark::selected; }
    // Null unless the row offers it.
    KelvoButton *connectButton() const { return m_connect; }
    Badge *limitBadge() const { return m_limit; }
    QList<ProgressIndicator *> bars() const { return m_bars; }
    KelvoLabel *usageFailureLabel() const { return m_failure; }
    // Chooses the row, as a click does; nothing for a read-only row.
    void choose();
    // Puts the keyboard on the row, or on its Connect button when only that takes it.
    void takeKeyboard();

signals:
    // The row was clicked or activated from the keyboard (selectable rows only).
    void chosen();
    void connectClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildHeader();

    Content m_content;
    Mark m_mark;
    KelvoButton *m_connect = nullptr;
    Badge *m_limit = nullptr;
    QList<ProgressIndicator *> m_bars;
    KelvoLabel *m_failure = nullptr;
};
