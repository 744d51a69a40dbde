#pragma once

#include "DesignSystem/Components/SelectableButton.h"

// One kind filter: its title and count on a capsule, outlined and filled while selected (read
// as checked by assistive technology).
class KindChip : public SelectableButton
{
    Q_OBJECT

public:
    KindChip(const QString &title, QWidget *parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);
    // "Skills 3"
    QString shownText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    int m_count = 0;
};
