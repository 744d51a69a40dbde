/*
 * Builds a modal question and reports the answer only through the dialog's result: it removes
 * nothing itself, so the caller acts on accept or reject. The constructor does all the work in
 * order, from labels and buttons to layout, height and focus; afterwards only painting remains.
 */
#include "Pages/Accounts/DeletionConfirmation.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 420;
} // namespace

DeletionConfirmation::DeletionConfirmation(const QString &title, const QString &message, QWidget *parent)
    : QDialog(parent)
    , m_title(new KelvoLabel(title, KelvoFont::h3(), KelvoColor::textPrimary(), this))
    , m_message(new KelvoLabel(message, KelvoFont::body(), KelvoColor::textSecondary(), this))
    , m_trash(new KelvoButton(tr("Move to Trash"), KelvoButtonKind::Destructive, KelvoControlSize::Regular, this))
    , m_cancel(new KelvoButton(tr("Cancel"), KelvoButtonKind::Secondary, KelvoControlSize::Regular, this))
{
    setModal(true);
    setWindowTitle(title);
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    // Wrapping is turned on before the height is measured at the end, because a wrapped label's
    // height depends on its width.
    m_title->setWrapping(true);
    m_message->setWrapping(true);
    column->addWidget(m_title);
    column->addWidget(m_message);
    column->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The stretch takes the spare width and pushes both buttons to the right.
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_trash);
    column->addLayout(buttons);
    connect(m_trash, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    KelvoPainting::followAppearance(this);
    // As high as the wrapped message needs at the dialog's width.
    setFixedHeight(column->totalHeightForWidth(kWidth));
    // The keyboard starts on the button that leaves the account alone.
    m_cancel->setFocus();
}

void DeletionConfirmation::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KelvoColor::elevated().color());
}
