#pragma once

#include <QAbstractButton>

class AnimatedValue;

struct KelvoToggleOptions
{
    bool on = false;
};

// A switch with a title: the title, shown exactly as passed, in body text at the leading edge
// and the switch, tinted accentStrong when on, at the trailing edge.
class KelvoToggle : public QAbstractButton
{
    Q_OBJECT
public:
    explicit KelvoToggle(const QString &title, KelvoToggleOptions options = {}, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    AnimatedValue *m_knob;
};
