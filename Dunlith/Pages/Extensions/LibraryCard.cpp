/*
 * Lays out a symbol, a column of text and a button on one surface. The constructor builds the
 * parts that stay and leaves the status row with nothing but a stretch; setStatus later puts an
 * indicator there and replaces it when the text changes. A click on the button is passed on as
 * manageRequested, so whoever uses the card decides where it leads.
 */
#include "Pages/Extensions/LibraryCard.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/SymbolTile.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

LibraryCard::LibraryCard(const QString &symbol, const QString &title, const QString &kind, const QString &text,
                         QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new SymbolTile(symbol, {.side = 40, .radius = 10, .pointSize = 18}), 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new KelvoLabel(title, KelvoFont::h3(), KelvoColor::textPrimary()));
    titleRow->addWidget(new Badge(kind, KelvoTone::neutral));
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    auto *description = new KelvoLabel(text, KelvoFont::bodySmall(), KelvoColor::textSecondary());
    description->setWrapping(true);
    column->addWidget(description);
    m_statusRow = new QHBoxLayout;
    // Takes the spare width, so an indicator inserted before it stays at the left.
    m_statusRow->addStretch(1);
    column->addLayout(m_statusRow);
    row->addLayout(column, 1);

    m_manage = new KelvoButton(tr("Manage"), KelvoButtonKind::Secondary, KelvoControlSize::Regular);
    connect(m_manage, &KelvoButton::clicked, this, &LibraryCard::manageRequested);
    row->addWidget(m_manage, 0, Qt::AlignTop);
    outer->addWidget(kelvoSurface(content, 14, KelvoColor::surface(), 16));
}

void LibraryCard::setStatus(const QString &status, bool on)
{
    if (m_status && m_status->text() == status)
        return;
    // On the first call the pointer is null and delete does nothing. Later, deleting the widget
    // also takes it out of the row, so index 0 is again the place before the stretch.
    delete m_status;
    m_status = new StatusIndicator(status, on ? KelvoTone::success : KelvoTone::neutral);
    m_statusRow->insertWidget(0, m_status);
}

QString LibraryCard::status() const
{
    // Empty until setStatus has been called.
    return m_status ? m_status->text() : QString();
}
