#pragma once

#include "Dashboards/WidgetKind.h"

#include <QAbstractButton>

// One kind in the widget library: its symbol, title and summary on a small card, with an
// "On dashboard" badge (and disabled) when the active layout already has one.
class WidgetLibraryTile : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Presence { absent, onDashboard };

    WidgetLibraryTile(WidgetKind kind, Presence presence, QWidget *parent = nullptr);

    WidgetKind kind() const { return m_kind; }
    bool hasBadge() const { return m_presence == Presence::onDashboard; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WidgetKind m_kind;
    Presence m_presence;
};
