#pragma once

#include <QFont>
#include <QWidget>

class KelvoColor;

// A file path on one line, shown as passed and cut in the middle when it does not fit, so
// both the start of the path and the file's name stay visible. An optional symbol goes
// before it. The full path is its tooltip.
class PathLabel : public QWidget
{
    Q_OBJECT
public:
    PathLabel(const QString &path, const QFont &font, const KelvoColor &color, QWidget *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    void setColor(const KelvoColor &color);
    void setSymbol(const QString &symbol);
    // The text drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal symbolSpace() const;

    QString m_path;
    QFont m_font;
    const KelvoColor *m_color;
    QString m_symbol;
};
