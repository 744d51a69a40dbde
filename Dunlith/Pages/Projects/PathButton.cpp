#include "Pages/Projects/PathButton.h"

#include "DesignSystem/Components/OuterFocusRing.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Pages/Projects/PathLabel.h"

#include <QHBoxLayout>

PathButton::PathButton(const QString &path, QWidget *parent)
    : QAbstractButton(parent)
    , m_label(new PathLabel(path, KelvoFont::mono(), KelvoColor::textTertiary()))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_label->setSymbol(u"folder"_symbol);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    setPath(path);
    // The path fills the button to its last letter: the ring goes round it, clear of it.
    OuterFocusRing::follow(this, QMargins(5, 3, 5, 3), 5);
}

void PathButton::setPath(const QString &path)
{
    m_label->setPath(path);
    setAccessibleName(path);
}

QSize PathButton::sizeHint() const
{
    return m_label->sizeHint();
}

QSize PathButton::minimumSizeHint() const
{
    return m_label->minimumSizeHint();
}

void PathButton::paintEvent(QPaintEvent *)
{
    // The label draws the path, the ring that follows the button its focus.
}
