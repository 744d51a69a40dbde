#pragma once

#include "Activity/TimelineItem.h"
#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <QString>

#include <optional>

class QPainter;
class QRect;

// One line of the activity list, painted by the list's delegate: the provider's symbol,
// the title over the subtitle, then the token figure, the file count, the duration and the
// synced badge. Every text but the badge is the item's own data, shown as it is.
class TimelineRow
{
public:
    explicit TimelineRow(const TimelineItem &item);

    static constexpr int height = 58;

    // "terminal" for the provider "Claude Code" exactly, else "macwindow".
    static QString symbol(const QString &provider);
    // Time · account · project or folder · short models, empty parts left out.
    QString subtitle() const;
    // "<compact sum> tokens" of a Claude Code item.
    std::optional<QString> tokensText() const;
    // The active time of a Claude Code item, the span of a memory session with an end.
    std::optional<QString> durationText() const;
    // The untranslated key and tone of the badge.
    QString badgeText() const;
    KelvoTone badgeTone() const;

    void paint(QPainter &painter, const QRect &rect, bool selected) const;

private:
    TimelineItem m_item;
};
