#include "DesignSystem/Components/TabOrder.h"

#include <QLayout>
#include <QList>
#include <QSet>
#include <QWidget>

namespace {

class Walk
{
public:
    explicit Walk(const QWidget *root) : m_root(root) {}

    void widget(QWidget *widget)
    {
        // The root may be a window of its own; a window inside it keeps its own order.
        if ((widget != m_root && widget->isWindow()) || m_seen.contains(widget))
            return;
        m_seen.insert(widget);
        QWidget *proxy = widget->focusProxy();
        // A control made of others that hands its focus to one of them moves as a whole.
        const bool compound = proxy && widget->isAncestorOf(proxy);
        if ((widget->focusPolicy() & Qt::TabFocus) && (!proxy || compound))
            controls.append(widget);
        if (compound)
            return;
        if (QLayout *own = widget->layout())
            layout(own);
        for (QObject *child : widget->children()) {
            if (child->isWidgetType())
                this->widget(static_cast<QWidget *>(child));
        }
    }

    QList<QWidget *> controls;

private:
    void layout(QLayout *layout)
    {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (QWidget *inside = item->widget())
                widget(inside);
            else if (QLayout *nested = item->layout())
                this->layout(nested);
        }
    }

    const QWidget *m_root;
    QSet<QWidget *> m_seen;
};

} // namespace

void TabOrder::followLayout(QWidget *root)
{
    Walk walk(root);
    walk.widget(root);
    for (qsizetype i = 1; i < walk.controls.size(); ++i)
        QWidget::setTabOrder(walk.controls[i - 1], walk.controls[i]);
}
