#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class KelvoButton;

// What a dashboard widget shows when its data is missing: the title, the message wrapped
// over as many lines as it needs and, only when an action is given, a small secondary
// button, pinned to the top-leading corner. Texts are shown as passed.
class WidgetEmptyState : public QWidget
{
    Q_OBJECT
public:
    struct Action
    {
        QString title;
        std::function<void()> run;
    };

    WidgetEmptyState(const QString &title, const QString &message, std::optional<Action> action = std::nullopt,
                     QWidget *parent = nullptr);

    // Null without an action.
    KelvoButton *actionButton() const { return m_button; }

private:
    KelvoButton *m_button = nullptr;
};
