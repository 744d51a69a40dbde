#pragma once

#include "Motion/MotionResult.h"

#include <QWidget>

#include <optional>

class HistoryCard;
class MotionStudioModel;
class QVBoxLayout;
class ResultView;

// The output column: the history card while there is history, then the designed video, or
// the progress of its design, or the invitation to make one.
class MotionOutput : public QWidget
{
    Q_OBJECT
public:
    explicit MotionOutput(MotionStudioModel *model, QWidget *parent = nullptr);

    HistoryCard *historyCard() const { return m_history; }
    // The shown plan's view; null while there is none.
    ResultView *resultView() const { return m_result; }
    QWidget *body() const { return m_body; }

signals:
    void copyRequested(const QString &text);

private:
    void showBody();

    MotionStudioModel *m_model;
    HistoryCard *m_history;
    QVBoxLayout *m_bodyLayout;
    QWidget *m_body = nullptr;
    ResultView *m_result = nullptr;
    // The plan the result view was made for, its prompt left out: an edit of the prompt
    // keeps the view.
    std::optional<MotionResult> m_shown;
    enum class Body { none, loading, result, empty } m_kind = Body::none;
};
