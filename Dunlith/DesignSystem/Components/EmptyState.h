#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class KelvoButton;

// What a list or page shows when it has nothing to show: a symbol tile, the title and the
// message, and, only when both an action title and an action are given, a primary button that runs the action. Centred across the
// full width offered.
class EmptyState : public QWidget
{
    Q_OBJECT
public:
    EmptyState(const QString &symbol, const QString &title, const QString &message,
               std::optional<QString> actionTitle = {}, std::function<void()> action = {},
               QWidget *parent = nullptr);

    // Null when there is no action.
    KelvoButton *actionButton() const { return m_button; }

private:
    KelvoButton *m_button = nullptr;
};
