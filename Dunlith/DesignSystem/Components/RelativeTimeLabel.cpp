/*
 * Shows a date relative to a given moment, placed where the format has %1. The text holds as of
 * the last refresh(), so it must be called again as time passes.
 */
#include "DesignSystem/Components/RelativeTimeLabel.h"

#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoFormat.h"

RelativeTimeLabel::RelativeTimeLabel(const QDateTime &date, const QFont &font, const KelvoColor &color,
                                     const QString &format, QWidget *parent)
    : KelvoLabel(QString(), font, color, parent)
    , m_date(date)
    , m_format(format.isEmpty() ? QStringLiteral("%1") : format)
{
    refresh(QDateTime::currentDateTime());
}

void RelativeTimeLabel::refresh(const QDateTime &now)
{
    setText(m_format.arg(KelvoFormat::relative(m_date, now, InterfaceLanguage::locale())));
}

void RelativeTimeLabel::refreshAll(const QWidget *root, const QDateTime &now)
{
    // findChildren() searches the whole tree below root, but not root itself.
    for (RelativeTimeLabel *label : root->findChildren<RelativeTimeLabel *>())
        label->refresh(now);
}
