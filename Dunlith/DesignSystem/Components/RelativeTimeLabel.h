#pragma once

#include "DesignSystem/Components/KelvoLabel.h"

#include <QDateTime>

// A time in words relative to now ("9 minutes ago"), optionally inside a text ("Updated %1"),
// that can be written again as time passes: a view that refreshes itself on a timer calls
// refreshAll() on its widgets, so no time it shows is older than its data.
class RelativeTimeLabel : public KelvoLabel
{
    Q_OBJECT
public:
    // format: a text whose %1 takes the relative time; "%1" alone when empty.
    RelativeTimeLabel(const QDateTime &date, const QFont &font, const KelvoColor &color, const QString &format = {},
                      QWidget *parent = nullptr);

    QDateTime date() const { return m_date; }
    void refresh(const QDateTime &now);
    // Every relative time under root, written again from now.
    static void refreshAll(const QWidget *root, const QDateTime &now);

private:
    QDateTime m_date;
    QString m_format;
};
