/*
 * Shows a recommended value beside a star and runs the caller's action when Apply is clicked.
 * show() replaces the text and the action together, and the button is visible only while an action
 * is set. The click handler looks up m_action at the time of the click, so one connection made in
 * the constructor serves whichever action was given last.
 */
#include "Pages/Motion/MotionRecommendation.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QHBoxLayout>

MotionRecommendation::MotionRecommendation(QWidget *parent)
    : QWidget(parent)
    , m_text(new KelvoLabel(QString(), KelvoFont::caption(), KelvoColor::textSecondary(), this))
    , m_apply(new KelvoButton(tr("Apply"), KelvoButtonKind::Ghost, KelvoControlSize::Small, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new SymbolView(QStringLiteral("star.fill"), 9, SymbolImage::Weight::Regular, KelvoColor::warning(), this),
                   0, Qt::AlignTop);
    m_text->setWrapping(true);
    row->addWidget(m_text, 1);
    row->addWidget(m_apply, 0, Qt::AlignTop);
    connect(m_apply, &KelvoButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void MotionRecommendation::show(const QString &text, std::function<void()> apply)
{
    m_text->setText(text);
    m_action = std::move(apply);
    m_apply->setVisible(bool(m_action));
}
