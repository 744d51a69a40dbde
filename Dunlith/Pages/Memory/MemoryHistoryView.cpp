/*
 * Shows a memory's earlier versions by following the signals of a MemoryHistory, which owns the
 * entries and reads them. A reset clears the rows and builds them again, an append builds only the
 * new ones, and both end in refresh(), which sets the title, the empty note and the button for
 * older versions. Restoring is left to the callback given to the constructor, so nothing here
 * changes the history.
 */
#include "Pages/Memory/MemoryHistoryView.h"

#include "Base/TextExcerpt.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "MemoryExplorer/MemoryHistory.h"
#include "Pages/Memory/MemoryEditor.h"
#include "Pages/Memory/ReliabilityBadge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MemoryHistoryView::MemoryHistoryView(MemoryHistory &history, Restore restore, QWidget *parent)
    : QWidget(parent), m_history(history), m_restore(std::move(restore))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_title = new KelvoLabel(QString(), KelvoFont::metadata(), KelvoColor::textTertiary(), this);
    m_title->setUppercase(true);
    column->addWidget(m_title);
    m_none = new KelvoLabel(MemoryEditor::tr("No earlier versions."), KelvoFont::bodySmall(), KelvoColor::textTertiary(), this);
    column->addWidget(m_none);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(4);
    column->addLayout(m_rows);
    m_more = new KelvoButton(QString(), KelvoButtonKind::Ghost, KelvoControlSize::Small, this);
    // A click only asks the history to read on; the new rows arrive later through its appended
    // signal.
    connect(m_more, &QAbstractButton::clicked, &m_history, &MemoryHistory::readMore);
    column->addWidget(m_more, 0, Qt::AlignLeft);

    connect(&m_history, &MemoryHistory::reset, this, &MemoryHistoryView::rebuild);
    connect(&m_history, &MemoryHistory::appended, this, &MemoryHistoryView::addRows);
    connect(&m_history, &MemoryHistory::readingChanged, this, &MemoryHistoryView::refresh);
    // The signals report later changes only, so entries the history already holds are built here,
    // once the layout and the button that refresh() touches exist.
    rebuild();
}

QString MemoryHistoryView::title() const
{
    return m_title->text();
}

QList<KelvoButton *> MemoryHistoryView::restoreButtons() const
{
    return m_restoreButtons;
}

void MemoryHistoryView::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so both are deleted, the widget
    // first because it is reached through the item. An empty layout returns null and ends the
    // loop.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These buttons were children of the deleted rows, so the pointers must not outlive them.
    m_restoreButtons.clear();
    addRows(0);
}

// Builds the rows from index first to the end: with 3 rows listed and 8 entries now read, first is
// 3 and rows 3 to 7 are added below the others.
void MemoryHistoryView::addRows(qsizetype first)
{
    const QList<KelvoVersionExcerpt> &entries = m_history.entries();
    for (qsizetype i = first; i < entries.size(); ++i)
        m_rows->addWidget(makeRow(entries.at(i)));
    refresh();
}

QWidget *MemoryHistoryView::makeRow(const KelvoVersionExcerpt &entry)
{
    const KelvoNodeVersion &version = entry.version;
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    QFont titleFont = KelvoFont::bodySmall();
    titleFont.setWeight(QFont::Medium);
    auto *title = new KelvoLabel(version.title, titleFont, KelvoColor::textPrimary(), row);
    // Ignoring the text's own width lets a long title shrink to the space the badge leaves instead
    // of widening the card.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(new ReliabilityBadge(version.reliability, row));
    text->addLayout(titleRow);
    const QString shown = version.body.isEmpty() ? MemoryEditor::tr("(empty)") : textExcerpt(version.body, twoLinesLength);
    auto *body = new KelvoLabel(shown, KelvoFont::caption(), KelvoColor::textSecondary(), row);
    body->setWrapping(true);
    body->setMaximumLines(2);
    text->addWidget(body);
    text->addWidget(new KelvoLabel(version.source + QStringLiteral(" · ") + KelvoFormat::dayTime(version.editedAt),
                                   KelvoFont::caption(), KelvoColor::textTertiary(), row));
    line->addLayout(text, 1);
    auto *restore = new KelvoButton(MemoryEditor::tr("Restore"), KelvoButtonKind::Ghost, KelvoControlSize::Small, row);
    // The entry is captured by value, so a click does not depend on the history's list still
    // holding it at the same place.
    connect(restore, &QAbstractButton::clicked, this, [this, entry] { m_restore(entry); });
    m_restoreButtons.append(restore);
    line->addWidget(restore, 0, Qt::AlignTop);
    return row;
}

void MemoryHistoryView::refresh()
{
    m_title->setText(MemoryEditor::historyTitle(m_history.count()));
    m_none->setVisible(m_history.count() == 0);
    // The button names what the next click can bring: the versions remaining, capped at one page.
    // At 0 it is hidden.
    const qsizetype next = qMin(m_history.remaining(), MemoryHistory::nextPageSize);
    m_more->setText(KelvoFormat::counted(next, MemoryEditor::tr("Show %1 older version"),
                                         MemoryEditor::tr("Show %1 older versions")));
    m_more->setVisible(next > 0);
    m_more->setEnabled(!m_history.isReading());
}
