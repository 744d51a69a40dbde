#pragma once

#include <QStringList>
#include <QWidget>

class PlainTextButton;

// A path of crumbs, outermost first, shown as passed with a chevron before every crumb but the
// first. The last crumb is the current place: medium weight, textPrimary, not clickable; a
// click on any other crumb emits crumbSelected with its index.
class Breadcrumb : public QWidget
{
    Q_OBJECT
public:
    explicit Breadcrumb(const QStringList &items, QWidget *parent = nullptr);

    QStringList items() const { return m_items; }
    QList<PlainTextButton *> crumbs() const { return m_crumbs; }

signals:
    void crumbSelected(int index);

private:
    QStringList m_items;
    QList<PlainTextButton *> m_crumbs;
};
