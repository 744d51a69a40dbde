#include "Pages/Motion/MotionChipRow.h"

#include "Pages/Motion/FlowLayout.h"
#include "Pages/Motion/SuggestionChip.h"

MotionChipRow::MotionChipRow(QWidget *parent)
    : QWidget(parent)
    , m_flow(new FlowLayout(6, this))
{
}

void MotionChipRow::setChips(const QList<Chip> &chips)
{
    QStringList titles;
    QStringList details;
    for (const Chip &chip : chips) {
        titles.append(chip.title);
        details.append(chip.detail);
    }
    if (titles != m_titles || details != m_details) {
        // A chip's own click may have led here: the old chips go once it is over.
        for (SuggestionChip *old : std::as_const(m_chips)) {
            old->disconnect(this);
            old->hide();
            m_flow->removeWidget(old);
            old->deleteLater();
        }
        m_chips.clear();
        for (int i = 0; i < chips.size(); ++i) {
            auto *chip = new SuggestionChip(chips[i].title, false, this);
            if (!chips[i].detail.isEmpty())
                chip->setToolTip(chips[i].detail);
            connect(chip, &SuggestionChip::clicked, this, [this, i] { emit chipClicked(i); });
            m_flow->addWidget(chip);
            m_chips.append(chip);
        }
        m_titles = titles;
        m_details = details;
    }
    for (int i = 0; i < chips.size(); ++i)
        m_chips[i]->setSelected(chips[i].selected);
    setVisible(!m_chips.isEmpty());
}
