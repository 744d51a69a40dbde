/*
 * Keeps what is needed to draw one symbol and resolves the colour token only when painting.
 */
#pragma once

#include "DesignSystem/Components/SymbolImage.h"

#include <QWidget>

class KelvoColor;

// One symbol image as a fixed-size widget, coloured from a token at paint time.
class SymbolView : public QWidget
{
    Q_OBJECT
public:
    SymbolView(const QString &name, qreal pointSize, SymbolImage::Weight weight,
               const KelvoColor &color, QWidget *parent = nullptr);

    QString symbol() const { return m_name; }
    void setSymbol(const QString &name);
    const KelvoColor &color() const { return *m_color; }
    void setColor(const KelvoColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    qreal m_pointSize;
    SymbolImage::Weight m_weight;
    // Not null, as the constructor and setColor() both take references; the view does not own it.
    const KelvoColor *m_color;
};
