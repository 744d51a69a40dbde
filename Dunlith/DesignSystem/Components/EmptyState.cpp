/*
 * Stacks a symbol tile, a wrapped title, a wrapped message and an optional button in one column.
 * Everything is built in the constructor and parented to the widget, so nothing needs deleting by
 * hand; afterwards the only path through this code is a click that runs the stored action.
 */
#include "DesignSystem/Components/EmptyState.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/SymbolTile.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QVBoxLayout>

EmptyState::EmptyState(const QString &symbol, const QString &title, const QString &message,
                       std::optional<QString> actionTitle, std::function<void()> action,
                       QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(12);
    const SymbolTile::Look look{.side = 56, .radius = 14, .pointSize = 26,
                                .color = &KelvoColor::textTertiary(), .fill = &KelvoColor::elevated(),
                                .weight = SymbolImage::Weight::Light};
    layout->addWidget(new SymbolTile(symbol, look, this), 0, Qt::AlignHCenter);

    auto *titleLabel = new KelvoLabel(title, KelvoFont::h3(), KelvoColor::textPrimary(), this);
    titleLabel->setWrapping(true);
    titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(titleLabel);

    auto *messageLabel = new KelvoLabel(message, KelvoFont::body(), KelvoColor::textSecondary(), this);
    messageLabel->setWrapping(true);
    messageLabel->setMaximumTextWidth(340);
    messageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(messageLabel);

    // Both are needed: a title alone would make a button that does nothing, an action alone one
    // without a text. Otherwise m_button stays null.
    if (actionTitle && action) {
        // Comes on top of the layout's own spacing, so the button stands 12 + 8 = 20 below the
        // message.
        layout->addSpacing(8);
        m_button = new KelvoButton(*actionTitle, KelvoButtonKind::Primary, KelvoControlSize::Regular, this);
        // The connection owns the action, so whatever it captures lives until the button or this
        // widget goes.
        connect(m_button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
        layout->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    // The wrapped title and message may both grow; the room left goes below them, so they
    // read as one block however tall the pane.
    layout->addStretch(1);
}
