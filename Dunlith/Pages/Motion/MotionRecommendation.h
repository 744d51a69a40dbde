#pragma once

#include <QWidget>

#include <functional>

class KelvoButton;
class KelvoLabel;

// A starred line stating a recommended value, with an Apply button while there is
// something to apply.
class MotionRecommendation : public QWidget
{
    Q_OBJECT
public:
    explicit MotionRecommendation(QWidget *parent = nullptr);

    // No apply action: no button.
    void show(const QString &text, std::function<void()> apply);

    KelvoLabel *label() const { return m_text; }
    KelvoButton *applyButton() const { return m_apply; }

private:
    KelvoLabel *m_text;
    KelvoButton *m_apply;
    std::function<void()> m_action;
};
