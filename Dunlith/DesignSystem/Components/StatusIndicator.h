#pragma once

#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <QWidget>

struct StatusIndicatorOptions
{
    // Draws the halo ring of a status that is running now.
    bool live = false;
};

// A 6-point dot in the tone's status colour followed by the text in textSecondary; a live status has a static halo ring around the dot.
class StatusIndicator : public QWidget
{
    Q_OBJECT
public:
    StatusIndicator(const QString &text, KelvoTone tone, StatusIndicatorOptions options = {},
                    QWidget *parent = nullptr);

    QString text() const { return m_text; }
    KelvoTone tone() const { return m_tone; }
    bool isLive() const { return m_live; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal dotLeft() const;

    QString m_text;
    KelvoTone m_tone;
    bool m_live;
};
