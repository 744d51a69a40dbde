/*
 * Lays out a single row from left to right: symbol, message, relative time. The activity is read
 * once in the constructor and not kept, so the time text stays as it was when the row was made.
 */
#include "Pages/Projects/ActivityRow.h"

#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/ActivityIcon.h"
#include "Pages/Projects/TextLabel.h"

#include <QHBoxLayout>

ActivityRow::ActivityRow(const KelvoActivity &activity, QWidget *parent)
    : QWidget(parent)
    , m_symbol(new SymbolView(activityIcon(activity.kind), 10, SymbolImage::Weight::Regular, KelvoColor::textTertiary()))
    , m_message(textLabel(activity.message, KelvoFont::bodySmall(), KelvoColor::textPrimary()))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_symbol->setFixedWidth(14);
    layout->addWidget(m_symbol);
    // A long message may then shrink with the row instead of forcing its width.
    m_message->setMinimumWidth(0);
    layout->addWidget(m_message, 1);
    layout->addSpacing(8);
    layout->addWidget(textLabel(KelvoFormat::relative(activity.createdAt), KelvoFont::caption(), KelvoColor::textTertiary()));
}
