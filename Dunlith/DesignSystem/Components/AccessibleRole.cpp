/*
 * Records a role or a hidden mark as a dynamic property, from which a factory builds the
 * accessible interface when Qt first asks for one. Qt then caches that interface, which is why a
 * mark set later goes unheard.
 */
#include "DesignSystem/Components/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char *roleProperty = "_kelvo_accessibleRole";
constexpr const char *hiddenProperty = "_kelvo_accessibleHidden";

class HiddenAccessible : public QAccessibleWidget
{
public:
    explicit HiddenAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface *withGivenRole(const QString &, QObject *object)
{
    // The static_cast below relies on this check.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Tested before the role, so a widget given both is hidden, whichever was set first.
    if (object->property(hiddenProperty).toBool())
        return new HiddenAccessible(widget);
    const QVariant role = object->property(roleProperty);
    // Without a mark the widget is left to Qt's other factories and defaults.
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(withGivenRole);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void AccessibleRole::set(QWidget *widget, QAccessible::Role role)
{
    installFactory();
    widget->setProperty(roleProperty, int(role));
}

void AccessibleRole::hide(QWidget *widget)
{
    installFactory();
    widget->setProperty(hiddenProperty, true);
}
