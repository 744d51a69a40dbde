/*
 * Stacks a spinner over a message in a padded column; all the work is in the constructor, and the
 * children belong to the widget.
 */
#include "DesignSystem/Components/LoadingState.h"

#include "DesignSystem/Components/ActivitySpinner.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoLabel.h"

#include <QVBoxLayout>

LoadingState::LoadingState(const QString &message, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(12);
    // The alignment keeps the spinner at its own size; the label below takes the full width and
    // centres its text itself.
    layout->addWidget(new ActivitySpinner(this), 0, Qt::AlignHCenter);
    auto *label = new KelvoLabel(message, KelvoFont::bodySmall(), KelvoColor::textSecondary(), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}
