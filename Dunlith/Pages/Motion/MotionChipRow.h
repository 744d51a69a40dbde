#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class FlowLayout;
class SuggestionChip;

// A wrapping row of chips (spacing 6). The chips are made again only when their titles,
// tooltips or stars change; a change of selection only repaints them. Assistive technology
// hears the row as a group (named by the field's label) of radio buttons when one chip is
// picked at a time, of check boxes when several are.
class MotionChipRow : public QWidget
{
    Q_OBJECT
public:
    struct Chip
    {
        QString title;
        bool selected = false;
        // The tooltip; none when empty.
        QString detail {};
        bool recommended = false;
    };

    enum class Picks { one, several };

    explicit MotionChipRow(Picks picks, QWidget *parent = nullptr);

    void setChips(const QList<Chip> &chips);
    const QList<SuggestionChip *> &chips() const { return m_chips; }

signals:
    // The index of the chip clicked in the last list set.
    void chipClicked(int index);

private:
    Picks m_picks;
    FlowLayout *m_flow;
    QList<SuggestionChip *> m_chips;
    // What the chips were made from, ticks left out.
    QStringList m_made;
};
