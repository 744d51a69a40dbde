#pragma once

#include <QWidget>

#include <optional>

class QVariantAnimation;

// A progress bar 4 high across the width offered, under an optional caption row (the label
// and the percentage, in the interface locale, when the value is known). Without a value the
// bar is indeterminate. A new value slides the fill there; the percentage is never
// clamped, the bar is.
class ProgressIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressIndicator(std::optional<double> value, std::optional<QString> label = {},
                               QWidget *parent = nullptr);

    std::optional<double> value() const { return m_value; }
    void setValue(std::optional<double> value);
    std::optional<QString> label() const { return m_label; }

    // The fill's width on a track: the value clamped into 0...1 of it, never less than 4.
    static qreal fillWidth(double value, qreal trackWidth);

    // The bar's track and the fill drawn now (the fill eases toward its width).
    QRectF trackRect() const;
    qreal shownFillWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int captionHeight() const;

    std::optional<double> m_value;
    std::optional<QString> m_label;
    qreal m_shownFraction = 0;
    QVariantAnimation *m_fill;
    QVariantAnimation *m_sweep;
};
