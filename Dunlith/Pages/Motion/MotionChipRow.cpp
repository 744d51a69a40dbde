/*
 * Builds a row of chips from a list and keeps the widgets while what they were made from stays the
 * same. setChips() turns the list into one string per chip and compares these with the strings of
 * the last build; only a difference leads to new widgets. Selection and visibility are applied on
 * both paths. A click comes out as chipClicked() with the index the chip was built at.
 */
#include "Pages/Motion/MotionChipRow.h"

#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "Pages/Motion/SuggestionChip.h"

MotionChipRow::MotionChipRow(Picks picks, QWidget *parent)
    : QWidget(parent)
    , m_picks(picks)
    , m_flow(new FlowLayout(6, this))
{
    AccessibleChoice::setGroup(this, AccessibleChoice::Group::labelled);
}

void MotionChipRow::setChips(const QList<Chip> &chips)
{
    QStringList made;
    for (const Chip &chip : chips)
        made.append(chip.title + QLatin1Char('\n') + chip.detail + (chip.recommended ? QStringLiteral("\n*") : QString()));
    if (made != m_made) {
        // A chip's own click may have led here: the old chips go once it is over.
        for (SuggestionChip *old : std::as_const(m_chips)) {
            old->disconnect(this);
            old->hide();
            m_flow->removeWidget(old);
            old->deleteLater();
        }
        m_chips.clear();
        for (int i = 0; i < chips.size(); ++i) {
            auto *chip = new SuggestionChip(chips[i].title, chips[i].recommended, this);
            if (m_picks == Picks::one)
                AccessibleChoice::set(chip, AccessibleChoice::Kind::radioButton);
            if (!chips[i].detail.isEmpty())
                chip->setToolTip(chips[i].detail);
            connect(chip, &SuggestionChip::clicked, this, [this, i] { emit chipClicked(i); });
            m_flow->addWidget(chip);
            m_chips.append(chip);
        }
        m_made = made;
    }
    // Equal strings mean equal counts, so m_chips has one entry per item here, rebuilt or not.
    for (int i = 0; i < chips.size(); ++i)
        m_chips[i]->setSelected(chips[i].selected);
    setVisible(!m_chips.isEmpty());
}
