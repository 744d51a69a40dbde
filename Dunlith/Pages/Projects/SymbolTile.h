#pragma once

#include <QWidget>

// A symbol in accent, centred on a square of accentSubtle with rounded corners: the project
// icon of the cards and of the workspace header.
class SymbolTile : public QWidget
{
    Q_OBJECT
public:
    SymbolTile(const QString &symbol, int side, qreal radius, qreal pointSize, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    int m_side;
    qreal m_radius;
    qreal m_pointSize;
};
