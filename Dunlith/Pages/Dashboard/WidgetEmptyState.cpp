/*
 * Lays out a title, a wrapped message and an optional button in one column, with a stretch at the
 * end that keeps them at the top.
 */
#include "Pages/Dashboard/WidgetEmptyState.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QVBoxLayout>

WidgetEmptyState::WidgetEmptyState(const QString &title, const QString &message, std::optional<Action> action,
                                   QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QFont titleFont = KelvoFont::body();
    titleFont.setWeight(QFont::Medium);
    layout->addWidget(new KelvoLabel(title, titleFont, KelvoColor::textSecondary()));
    auto *text = new KelvoLabel(message, KelvoFont::caption(), KelvoColor::textTertiary());
    text->setWrapping(true);
    layout->addWidget(text);
    if (action) {
        layout->addSpacing(8);
        m_button = new KelvoButton(action->title, KelvoButtonKind::Secondary, KelvoControlSize::Small);
        // The callback is copied into the connection, because the action parameter is gone once
        // the constructor returns. It has to hold a callable, since calling an empty std::function
        // throws.
        connect(m_button, &KelvoButton::clicked, this, [run = action->run] { run(); });
        layout->addWidget(m_button, 0, Qt::AlignLeft);
    }
    layout->addStretch(1);
}
