#include "DesignSystem/Components/KelvoTabs.h"

#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/PlainTextButton.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QPainter>

namespace {
constexpr int kUnderline = 2;
constexpr int kGap = 6;

QFont tabFont()
{
    QFont font = KelvoFont::body();
    font.setWeight(QFont::Medium);
    return font;
}
} // namespace

KelvoTabs::KelvoTabs(const KelvoOptions &tabs, QWidget *parent)
    : KelvoChoiceRow(tabs, tabFont(), 200, Rows::wrapping, parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *rows = static_cast<FlowLayout *>(rowLayout());
    rows->setSpacing(24);
    rows->setRowSpacing(4);
    // Each tab is its title over the underline slot; the slot is painted by the row. The
    // keyboard's ring goes round the title and its slot, clear of the letters.
    hearAsTabs();
    for (PlainTextButton *tab : buttons()) {
        tab->setContentsMargins(0, 0, 0, kGap + kUnderline);
        tab->setRingOutside(QMargins(6, 4, 6, 3));
    }
}

QRectF KelvoTabs::markFor(const PlainTextButton *button) const
{
    const QRect tab = button->geometry();
    return {qreal(tab.left()), qreal(tab.bottom() + 1 - kUnderline), qreal(tab.width()), qreal(kUnderline)};
}

void KelvoTabs::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF underline = markRect();
    if (!underline.isEmpty())
        painter.fillRect(underline, KelvoColor::accent().color());
    painter.fillRect(QRectF(0, height() - 1, width(), 1), KelvoColor::borderSecondary().color());
}
