#pragma once

#include "DesignSystem/Components/KelvoSurface.h"

class KelvoLabel;

// The look of every card of the studio's questionnaire: a header with the card's symbol and
// title, then its items 12 apart, on the ordinary card surface across the column's width.
// Also the titled field and the help line the cards hold.
class MotionCard : public KelvoSurface
{
    Q_OBJECT
public:
    MotionCard(const QString &title, const QString &symbol, QWidget *parent = nullptr);

    void addItem(QWidget *item);
    void addItem(QLayout *item);

    // A control under its title, in small capitals.
    static QWidget *field(const QString &title, QWidget *control, QWidget *parent);
    static QWidget *field(const QString &title, QLayout *controls, QWidget *parent);
    // A line of help text that wraps.
    static KelvoLabel *hint(const QString &text, QWidget *parent);
};
