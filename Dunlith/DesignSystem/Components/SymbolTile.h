#pragma once

#include "DesignSystem/Components/SymbolImage.h"

#include <QWidget>

class KelvoColor;

// A symbol centred on a square with rounded (continuous) corners: the tiles of project,
// extension and connection cards and of empty states.
class SymbolTile : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        int side = 40;
        qreal radius = 10;
        qreal pointSize = 18;
        // Accent on accentSubtle when left empty.
        const KelvoColor *color = nullptr;
        const KelvoColor *fill = nullptr;
        SymbolImage::Weight weight = SymbolImage::Weight::Regular;
    };

    SymbolTile(const QString &symbol, const Look &look, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override { return {m_look.side, m_look.side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    Look m_look;
};
