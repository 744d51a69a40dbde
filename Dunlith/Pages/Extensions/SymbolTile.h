#pragma once

#include <QWidget>

class KelvoColor;

// A symbol centred on a rounded square: the kind tiles of cards, rows and headers.
class SymbolTile : public QWidget
{
    Q_OBJECT

public:
    SymbolTile(const QString &symbol, int side, qreal symbolSize, const KelvoColor &color, const KelvoColor &fill,
               QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    int m_side;
    qreal m_symbolSize;
    const KelvoColor *m_color;
    const KelvoColor *m_fill;
};
