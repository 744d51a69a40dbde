/*
 * Builds the common frame of the cards: the constructor lays out the header, and addItem() appends
 * below it in the order of the calls. The static field() and hint() only create widgets under the
 * given parent; the caller still has to place them, usually by passing them to addItem() or a
 * layout.
 */
#include "Pages/Motion/MotionCard.h"

#include "DesignSystem/Components/KelvoFieldChrome.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MotionCard::MotionCard(const QString &title, const QString &symbol, QWidget *parent)
    : KelvoSurface(14, KelvoColor::surface(), 16, parent)
{
    contentLayout()->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new SymbolView(symbol, 15, SymbolImage::Weight::Semibold,
                                     KelvoColor::textPrimary(), this));
    // The stretch gives the title all remaining width, which keeps the symbol at the left edge.
    header->addWidget(new KelvoLabel(title, KelvoFont::h3(), KelvoColor::textPrimary(), this), 1);
    contentLayout()->addLayout(header);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void MotionCard::addItem(QWidget *item)
{
    contentLayout()->addWidget(item);
}

void MotionCard::addItem(QLayout *item)
{
    contentLayout()->addLayout(item);
}

// Wraps the single control in a layout without margins, so that it lines up with the label, and
// leaves the rest to the layout overload.
QWidget *MotionCard::field(const QString &title, QWidget *control, QWidget *parent)
{
    auto *controls = new QVBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(control);
    return field(title, controls, parent);
}

QWidget *MotionCard::field(const QString &title, QLayout *controls, QWidget *parent)
{
    auto *field = new QWidget(parent);
    auto *layout = new QVBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = new KelvoLabel(title, KelvoFont::metadata(), KelvoColor::textTertiary(), field);
    label->setUppercase(true);
    layout->addWidget(label);
    layout->addLayout(controls);
    // Has to follow addLayout, which is what makes the controls children of the field widget.
    // Before that the widget holds only its label, and there would be no controls in it to name.
    KelvoFieldChrome::labelFieldsIn(field, title);
    return field;
}

KelvoLabel *MotionCard::hint(const QString &text, QWidget *parent)
{
    auto *label = new KelvoLabel(text, KelvoFont::caption(), KelvoColor::textTertiary(), parent);
    label->setWrapping(true);
    return label;
}
