/*
 * Steps back in elapsed seconds before converting, so 1 day gives today's start.
 */
#include "Usage/UsageWindow.h"

QDateTime UsageWindow::start(int days, const QDateTime &now, const QTimeZone &zone)
{
    const QDateTime shifted = now.addSecs(-qint64(days - 1) * 86400).toTimeZone(zone);
    return shifted.date().startOfDay(zone);
}
