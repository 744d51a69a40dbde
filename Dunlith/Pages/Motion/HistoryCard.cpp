/*
 * Draws a collapsible list of past videos from the model's history. There are two update paths:
 * historyChanged rebuilds the rows and dividers, while refresh() only adjusts visibility, header
 * and highlight on the rows that exist. A click on the header changes just the model's showHistory
 * flag, so the list opens or closes when refresh() next runs. Row signals go straight to the
 * model's open and remove.
 */
#include "Pages/Motion/HistoryCard.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoDivider.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "MotionStudio/MotionStudioModel.h"
#include "Pages/Motion/HistoryRow.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The card's header: clock, "History", the count and the chevron of the open state.
class Header : public QAbstractButton
{
public:
    Header(MotionStudioModel *model, const QString &title, QWidget *parent) : QAbstractButton(parent), m_model(model)
    {
        setCursor(Qt::PointingHandCursor);
        setText(title);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        KelvoPainting::followAppearance(this);
    }
    QSize sizeHint() const override { return {240, QFontMetrics(titleFont()).height() + 24}; }

protected:
    // Paints from the model's current history size and open state, neither of which is cached, so
    // an update() is enough to bring the header up to date. The elements run left to right: the
    // clock at 16, the title at 38, the badge 8 after the measured title, and the chevron ending
    // 16 before the right edge.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int middle = height() / 2;
        SymbolImage::paint(painter, QRectF(16, middle - 7, 14, 14), QStringLiteral("clock.arrow.circlepath"),
                           KelvoColor::textSecondary().color());
        const QFontMetrics metrics(titleFont());
        const int textWidth = metrics.horizontalAdvance(text());
        painter.setFont(titleFont());
        painter.setPen(KelvoColor::textPrimary().color());
        // The extra pixel gives the text a little room beyond its measured advance; the badge
        // position is still counted from textWidth itself.
        painter.drawText(QRect(38, 0, textWidth + 1, height()), Qt::AlignVCenter, text());
        const QString count = QString::number(m_model->history().size());
        const QSize badge = Badge::naturalSize(count, {});
        Badge::draw(painter, QRect(38 + textWidth + 8, middle - badge.height() / 2, badge.width(), badge.height()), count,
                    KelvoTone::neutral, {});
        SymbolImage::paint(painter, QRectF(width() - 16 - 11, middle - 5.5, 11, 11),
                           m_model->showHistory() ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                           KelvoColor::textTertiary().color(), SymbolImage::Weight::Semibold);
    }

private:
    static QFont titleFont()
    {
        QFont font = KelvoFont::bodySmall();
        font.setWeight(QFont::DemiBold);
        return font;
    }

    MotionStudioModel *m_model;
};


} // namespace

HistoryCard::HistoryCard(MotionStudioModel *model, QWidget *parent)
    : KelvoSurface(14, KelvoColor::surface(), 0, parent)
    , m_model(model)
    , m_header(new Header(model, tr("History"), this))
    , m_list(new QWidget(this))
    , m_listLayout(new QVBoxLayout(m_list))
{
    contentLayout()->setSpacing(0);
    contentLayout()->addWidget(m_header);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    contentLayout()->addWidget(m_list);
    connect(m_header, &QAbstractButton::clicked, m_model, [this] { m_model->setShowHistory(!m_model->showHistory()); });
    connect(m_model, &MotionStudioModel::historyChanged, this, &HistoryCard::rebuildRows);
    rebuildRows();
}

void HistoryCard::rebuildRows()
{
    // Deferred deletion matters when a row's own signal sets off the rebuild: the row is still
    // emitting, and the prompt it passes by reference lives inside it. A plain delete would
    // destroy both in the middle of the call.
    for (HistoryRow *row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    // takeAt hands over the layout item but not its widget, so the two are freed separately. Rows
    // were already scheduled above, which leaves the dividers to schedule here.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (item->widget() && !qobject_cast<HistoryRow *>(item->widget()))
            item->widget()->deleteLater();
        delete item;
    }
    // This divider parts the header from the list, and the loop adds one before each row but the
    // first. Three entries therefore give three dividers, and an empty history leaves just this
    // one.
    m_listLayout->addWidget(new KelvoDivider(Qt::Horizontal, m_list));
    for (const SavedPrompt &prompt : m_model->history()) {
        if (!m_rows.isEmpty())
            m_listLayout->addWidget(new KelvoDivider(Qt::Horizontal, m_list));
        auto *row = new HistoryRow(prompt, m_list);
        connect(row, &HistoryRow::openRequested, m_model, &MotionStudioModel::open);
        connect(row, &HistoryRow::deleteRequested, m_model, &MotionStudioModel::remove);
        m_listLayout->addWidget(row);
        m_rows.append(row);
    }
    // New rows start without a highlight, so the shown result has to be matched against them
    // again.
    refresh();
}

void HistoryCard::refresh()
{
    m_list->setVisible(m_model->showHistory());
    m_header->update();
    const std::optional<MotionResult> &shown = m_model->result();
    // Rows are matched by the text of the result's prompt, so entries with equal prompts are
    // highlighted together. With no result shown, or for an entry that could not be decoded, the
    // highlight is off.
    for (HistoryRow *row : std::as_const(m_rows))
        row->setHighlighted(shown && row->entry() && row->entry()->result.prompt == shown->prompt);
}
