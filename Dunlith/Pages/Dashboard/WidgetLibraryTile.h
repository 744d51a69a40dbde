#pragma once

#include "Dashboards/WidgetKind.h"

#include <QAbstractButton>

class KelvoLabel;

// One kind in the widget library: its symbol, title and summary (both wrapping) on a small
// card, with an "On dashboard" badge (and disabled) when the active layout already has one.
// The badge sits at the trailing end where it leaves the texts room enough, else under them.
class WidgetLibraryTile : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Presence { absent, onDashboard };

    WidgetLibraryTile(WidgetKind kind, Presence presence, QWidget *parent = nullptr);

    WidgetKind kind() const { return m_kind; }
    bool hasBadge() const { return m_presence == Presence::onDashboard; }
    void setPresence(Presence presence);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Arrangement
    {
        QRect symbol;
        QRect heading;
        QRect summary;
        QRect badge;
        int height = 0;
    };
    Arrangement arrange(int width) const;
    void place();

    WidgetKind m_kind;
    Presence m_presence;
    QWidget *m_symbol;
    KelvoLabel *m_heading;
    KelvoLabel *m_summary;
    QWidget *m_badge;
};
