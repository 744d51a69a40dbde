#pragma once

#include <QAbstractButton>

// One kind filter: its title and count on a capsule, outlined and filled while selected.
class KindChip : public QAbstractButton
{
    Q_OBJECT

public:
    KindChip(const QString &title, QWidget *parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // "Skills 3"
    QString shownText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    int m_count = 0;
    bool m_selected = false;
};
