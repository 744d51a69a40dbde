#pragma once

#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <QWidget>

// A capsule label: an optional symbol and the text in the
// metadata font and the tone's colour, on the tone's badge fill. It keeps its natural size
// on one line; its container must make room or clip it.
class QPainter;

class Badge : public QWidget
{
    Q_OBJECT
public:
    Badge(const QString &text, KelvoTone tone, const QString &symbol = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QString shownText() const;
    KelvoTone tone() const { return m_tone; }
    QString symbol() const { return m_symbol; }

    // The size and the drawing of a badge showing `shownText`, for views that paint badges
    // themselves (list delegates).
    static QSize naturalSize(const QString &shownText, const QString &symbol);
    static void draw(QPainter &painter, const QRect &rect, const QString &shownText, KelvoTone tone,
                     const QString &symbol);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    KelvoTone m_tone;
    QString m_symbol;
};
