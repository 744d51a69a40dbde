#pragma once

#include <QWidget>

#include <optional>

class KelvoColor;
class QVBoxLayout;

// The card look: content padded on every edge, on a rounded rectangle (continuous corners)
// filled with a colour token, with a 1-point borderSecondary border laid inside its edge. An
// ordinary card is radius 14, surface, padding 16.
class KelvoSurface : public QWidget
{
    Q_OBJECT
public:
    KelvoSurface(qreal radius, const KelvoColor &fill, std::optional<int> padding,
                 QWidget *parent = nullptr);

    qreal radius() const { return m_radius; }
    const KelvoColor &fill() const { return *m_fill; }
    // The layout that holds the content, margins set to the padding.
    QVBoxLayout *contentLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    const KelvoColor *m_fill;
    QVBoxLayout *m_layout;
};

// A new card holding content; the caller places the card where the content would have gone.
KelvoSurface *kelvoSurface(QWidget *content, qreal radius, const KelvoColor &fill,
                           std::optional<int> padding);
