#pragma once

#include <QAbstractButton>

class PathLabel;

// A borderless button showing a path with the folder symbol, cut in the middle, in the mono
// font and textTertiary.
class PathButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PathButton(const QString &path, QWidget *parent = nullptr);

    PathLabel *label() const { return m_label; }
    void setPath(const QString &path);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PathLabel *m_label;
};
