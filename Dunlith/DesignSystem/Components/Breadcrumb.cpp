/*
 * Builds a row of crumbs from the given items, once, in the constructor. Clicking one emits its
 * index in the list, and the last, being the current place, is disabled. An empty list leaves only
 * the stretch.
 */
#include "DesignSystem/Components/Breadcrumb.h"

#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/PlainTextButton.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "DesignSystem/Components/SymbolView.h"

#include <QHBoxLayout>

Breadcrumb::Breadcrumb(const QStringList &items, QWidget *parent)
    : QWidget(parent)
    , m_items(items)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int i = 0; i < items.size(); ++i) {
        const bool last = i == items.size() - 1;
        // Chevrons stand between crumbs, so three items get two.
        if (i > 0)
            layout->addWidget(new SymbolView(u"chevron.right"_symbol, 9, SymbolImage::Weight::Semibold,
                                             KelvoColor::textTertiary(), this));
        QFont font = KelvoFont::bodySmall();
        if (last)
            font.setWeight(QFont::Medium);
        const KelvoColor &color = last ? KelvoColor::textPrimary() : KelvoColor::textSecondary();
        auto *crumb = new PlainTextButton(items[i], font, color, color, this);
        // isChosen() reads the check of a checkable button, so the choice stored below counts only
        // with this off.
        crumb->setCheckable(false);
        // The last crumb is the place shown; the others lead back.
        AccessibleChoice::set(crumb, AccessibleChoice::Kind::currentItem);
        AccessibleChoice::setChosen(crumb, last);
        crumb->setEnabled(!last);
        crumb->setRingOutside(QMargins(5, 3, 5, 3));
        // The index is captured by value, so each crumb keeps its own.
        connect(crumb, &QAbstractButton::clicked, this, [this, i] { emit crumbSelected(i); });
        layout->addWidget(crumb);
        m_crumbs << crumb;
    }
    layout->addStretch(1);
}
