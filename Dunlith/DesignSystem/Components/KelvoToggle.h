#pragma once

#include <QAbstractButton>

class AnimatedValue;

struct KelvoToggleOptions
{
    bool on = false;
};

// A switch with a title: the title, shown exactly as passed, in body text at the leading edge
// (wrapped when the toggle is narrower than it) and the switch, tinted accentStrong when on, at
// the trailing edge.
class KelvoToggle : public QAbstractButton
{
    Q_OBJECT
public:
    explicit KelvoToggle(const QString &title, KelvoToggleOptions options = {}, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    // The room left to the title beside the switch.
    static int titleWidth(int width);

    AnimatedValue *m_knob;
};
