/*
 * Presents one saved prompt as a clickable two-line area beside a delete button. The stored result
 * is decoded once, in the constructor, and that outcome decides both the title and whether the row
 * can be opened. The row does not act on clicks itself: it emits openRequested or deleteRequested
 * with its saved prompt and leaves the work to the receiver.
 */
#include "Pages/Motion/HistoryRow.h"

#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "MotionStudio/StudioText.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>

namespace {

// The two lines of a row as one clickable area.
class OpenArea : public QAbstractButton
{
public:
    // Only stores the pointer, because the row is still being constructed when it passes itself
    // in. Its title and detail are first read at paint time.
    OpenArea(const HistoryRow *row, QWidget *parent) : QAbstractButton(parent), m_row(row)
    {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        return {200, QFontMetrics(KelvoFont::body()).height() + 2 + QFontMetrics(KelvoFont::caption()).height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QFontMetrics title(KelvoFont::body());
        painter.setFont(KelvoFont::body());
        // Half opacity marks an entry that cannot be reopened; the detail line keeps its colour
        // either way.
        painter.setPen(KelvoColor::textPrimary().color(isEnabled() ? 1.0 : 0.5));
        painter.drawText(QRect(0, 0, width(), title.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         title.elidedText(m_row->title(), Qt::ElideRight, width()));
        const QFontMetrics detail(KelvoFont::caption());
        painter.setFont(KelvoFont::caption());
        painter.setPen(KelvoColor::textTertiary().color());
        painter.drawText(QRect(0, title.height() + 2, width(), detail.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         detail.elidedText(m_row->detail(), Qt::ElideRight, width()));
    }

private:
    const HistoryRow *m_row;
};

} // namespace

HistoryRow::HistoryRow(const SavedPrompt &prompt, QWidget *parent)
    : QWidget(parent)
    , m_prompt(prompt)
    , m_entry(MotionHistoryEntry::decode(prompt.result))
    , m_open(new OpenArea(this, this))
    , m_delete(new IconButton(QStringLiteral("trash"), tr("Delete from history"), {.size = KelvoControlSize::Small},
                              this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);
    layout->addWidget(m_open, 1);
    layout->addWidget(m_delete);
    // An undecodable entry has no result to reopen, so only this area is disabled and the delete
    // button still works.
    m_open->setEnabled(m_entry.has_value());
    m_open->setAccessibleName(title());
    connect(m_open, &QAbstractButton::clicked, this, [this] { emit openRequested(m_prompt); });
    connect(m_delete, &IconButton::clicked, this, [this] { emit deleteRequested(m_prompt); });
    KelvoPainting::followAppearance(this);
}

QString HistoryRow::title() const
{
    // Without a decoded entry the original request stands in, so the row still has something to be
    // recognised by.
    return m_entry ? m_entry->result.title : m_prompt.request;
}

// Built anew on each call, so the relative time moves on whenever the open area repaints.
QString HistoryRow::detail() const
{
    return StudioText::historyDetail(m_entry, m_prompt.engine) + QStringLiteral(" · ")
        + KelvoFormat::relative(m_prompt.createdAt);
}

void HistoryRow::setHighlighted(bool highlighted)
{
    // refresh() of the card sets this on every row, and the early return spares the unchanged ones
    // a repaint.
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

// Fills only the background; the open area and the delete button are child widgets and appear on
// top of the tint.
void HistoryRow::paintEvent(QPaintEvent *)
{
    if (!m_highlighted)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), KelvoColor::accentSubtle().color());
}
