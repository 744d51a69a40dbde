/*
 * Lays out the sign-in notice as one row, with an icon, a title over a wrapping explanation and
 * two buttons, and paints its own tinted background. It connects neither button: the owner reaches
 * them through checkAgainButton() and connectButton(). When the banner is visible is also left to
 * the owner.
 */
#include "Pages/Motion/MotionSignInBanner.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

MotionSignInBanner::MotionSignInBanner(QWidget *parent)
    : QWidget(parent)
    , m_checkAgain(new KelvoButton(tr("Check again"), KelvoButtonKind::Ghost, KelvoControlSize::Small, this))
    , m_connect(new KelvoButton(tr("Connect Claude Code"), KelvoButtonKind::Primary, KelvoControlSize::Small, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(new SymbolView(QStringLiteral("person.crop.circle.badge.exclamationmark"), 22,
                                  SymbolImage::Weight::Regular, KelvoColor::warning(), this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new KelvoLabel(tr("Claude Code isn't connected"), KelvoFont::h3(), KelvoColor::textPrimary(), this));
    auto *detail = new KelvoLabel(tr("Motion Studio uses Claude Code with your Claude subscription to analyse the project "
                                     "and design the video. Connect it once, then come back here."),
                                  KelvoFont::bodySmall(), KelvoColor::textSecondary(), this);
    detail->setWrapping(true);
    texts->addWidget(detail);
    // The text column alone has a stretch factor, so it takes the spare width while the icon and
    // the buttons keep theirs.
    row->addLayout(texts, 1);
    row->addSpacing(12);
    row->addWidget(m_checkAgain);
    m_connect->setSymbol(QStringLiteral("person.badge.key"));
    row->addWidget(m_connect);
    KelvoPainting::followAppearance(this);
}

// Both colours are asked for at each paint and not kept, so a repaint is enough to show a changed
// warning colour.
void MotionSignInBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KelvoPainting::fillShape(painter, QRectF(rect()), 14, KelvoColor::warning().color(0.10),
                             KelvoColor::warning().color(0.35));
}
