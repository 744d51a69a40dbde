#pragma once

#include <QWidget>

class KelvoColor;

// A symbol centred on a square with rounded (continuous) corners: accent on accentSubtle
// unless other colours are given. The tiles of project, extension and connection cards.
class SymbolTile : public QWidget
{
    Q_OBJECT
public:
    SymbolTile(const QString &symbol, int side, qreal radius, qreal pointSize, QWidget *parent = nullptr);
    SymbolTile(const QString &symbol, int side, qreal radius, qreal pointSize, const KelvoColor &color,
               const KelvoColor &fill, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    int m_side;
    qreal m_radius;
    qreal m_pointSize;
    const KelvoColor *m_color;
    const KelvoColor *m_fill;
};
