#pragma once

#include <QWidget>

// A key combination drawn as a key cap: the text as passed in the metadata font, textTertiary,
// in a 1-point borderPrimary outline of radius 4, without fill.
class KeyCap : public QWidget
{
    Q_OBJECT
public:
    explicit KeyCap(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
