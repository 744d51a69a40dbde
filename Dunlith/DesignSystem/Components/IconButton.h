#pragma once

#include "DesignSystem/Components/KelvoControlSize.h"

#include <QAbstractButton>

class AnimatedValue;

struct IconButtonOptions
{
    KelvoControlSize size = KelvoControlSize::Regular;
    bool active = false;
};

// A square button showing one symbol, with a tooltip and accessible name (its label) and an active (selected) look. No pressed look and no focus ring;
// dimmed to 0.4 when disabled.
class IconButton : public QAbstractButton
{
    Q_OBJECT
public:
    IconButton(const QString &symbol, const QString &label, IconButtonOptions options = {},
               QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isHovered() const { return m_hovered; }

    static int side(KelvoControlSize size);
    static qreal glyphSize(KelvoControlSize size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);

    QString m_symbol;
    QString m_label;
    KelvoControlSize m_size;
    bool m_active;
    bool m_hovered = false;
    AnimatedValue *m_hover;
};
