#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>

class KelvoColor;

// A text drawn in a font and colour token: one line (cut with an ellipsis when too narrow),
// or wrapped over as many lines as it needs, optionally at most a number of lines with the
// last one cut. The text is shown as given: callers translate what is theirs, and data (a
// name, a title, a path) stays as typed.
class KelvoLabel : public QWidget
{
    Q_OBJECT
public:
    KelvoLabel(const QString &text, const QFont &font, const KelvoColor &color, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The text as drawn: in capitals when uppercase is set.
    QString shownText() const;

    const KelvoColor &color() const { return *m_color; }
    void setColor(const KelvoColor &color);
    QFont textFont() const { return m_font; }
    void setTextFont(const QFont &font);

    void setWrapping(bool wrap);
    bool wraps() const { return m_wrap; }
    // 0: no limit.
    void setMaximumLines(int lines);
    // Wrapped text is laid out no wider than this; 0: as wide as the label.
    void setMaximumTextWidth(int width);
    void setAlignment(Qt::Alignment alignment);
    // Where a one-line text too long for the label is cut (the end by default).
    void setElideMode(Qt::TextElideMode mode);
    // Shows the text in capitals, with the letters spaced apart by letterSpacing.
    void setUppercase(bool uppercase, qreal letterSpacing = 0);

    // The lines drawn at a width, after wrapping and cutting.
    QStringList lines(int width) const;
    // The lines of `text` wrapped as a wrapping label draws them at `width` (at least 1), at
    // most `maximumLines` of them (0: no limit) with the last one cut; for views that draw
    // such texts themselves (list delegates).
    static QStringList wrapped(const QString &text, const QFont &font, int width, int maximumLines);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont drawFont() const;
    int lineHeight() const;
    int naturalWidth() const;
    int layoutWidth(int width) const;
    QStringList layOut(int width) const;
    void changed();
    void forgetLayout();

    QString m_text;
    QFont m_font;
    const KelvoColor *m_color;
    bool m_wrap = false;
    int m_maximumLines = 0;
    int m_maximumTextWidth = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_uppercase = false;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    qreal m_letterSpacing = 0;
    // Laying the text out is what a label costs: a layout pass asks for the same width
    // several times and a paint follows, so the last answers are kept until what is drawn
    // changes.
    mutable std::optional<int> m_naturalWidth;
    mutable std::optional<std::pair<int, QStringList>> m_linesAtWidth;
};
