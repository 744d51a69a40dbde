/*
 * Shows one path, or a placeholder, beside a button. The row only displays: the owner handles the
 * button's click and passes the outcome to setPath().
 */
#include "Pages/Motion/PathRow.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Platform/AppPaths.h"

#include <QHBoxLayout>

PathRow::PathRow(const QString &empty, const QString &choose, QWidget *parent)
    : QWidget(parent)
    , m_empty(empty)
    , m_label(new KelvoLabel(empty, KelvoFont::caption(), KelvoColor::textTertiary(), this))
    , m_choose(new KelvoButton(choose, KelvoButtonKind::Secondary, KelvoControlSize::Small, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_label->setElideMode(Qt::ElideMiddle);
    // With its width hint ignored, a long path cannot widen the row; the label takes what the
    // button leaves and elides.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_label, 1);
    row->addWidget(m_choose);
}

void PathRow::setPath(const QString &path)
{
    m_label->setText(path.isEmpty() ? m_empty : AppPaths::abbreviatingHome(path));
    m_label->setColor(path.isEmpty() ? KelvoColor::textTertiary() : KelvoColor::textPrimary());
    // The tooltip keeps the full path, since the label may be shortened or cut.
    m_label->setToolTip(path);
}
