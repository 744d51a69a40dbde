/*
 * A widget that stacks a spinner above one centred line of small secondary text.
 */
#include "LoadingState.h"

#include "ActivitySpinner.h"
#include "KelvoColor.h"
#include "KelvoFont.h"
#include "KelvoLabel.h"

#include <QVBoxLayout>

LoadingState::LoadingState(const QString &message, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(12);
    // With an alignment the layout gives the spinner its preferred width, centred; without one it
    // could be stretched across the column.
    layout->addWidget(new ActivitySpinner(this), 0, Qt::AlignHCenter);
    auto *label = new KelvoLabel(message, KelvoFont::bodySmall(), KelvoColor::textSecondary(),
                                 KelvoLabel::Text::Localized, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}
