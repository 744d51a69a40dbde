/*
 * Serves assistive technology an interface for registered button classes whose press and toggle
 * actions end in click(), so handlers of clicked run. installFor records a class name and installs
 * one shared factory; Qt calls that factory when an interface is asked for, and it answers only
 * for recorded names.
 */
#include "DesignSystem/Components/ClickedToggleAccessible.h"

#include <QAbstractButton>
#include <QSet>

namespace {

QSet<QByteArray> &classes()
{
    static QSet<QByteArray> names;
    return names;
}

QAccessibleInterface *clickedToggleFactory(const QString &className, QObject *object)
{
    auto *button = qobject_cast<QAbstractButton *>(object);
    // Null lets Qt go on looking. Qt also asks with the names of the base classes, so a subclass
    // of a recorded class is served too.
    if (!button || !classes().contains(className.toLatin1()))
        return nullptr;
    return new ClickedToggleAccessible(button);
}

// The title as heard: a single & marks the Alt shortcut and is not said; && is an &.
QString withoutShortcutMark(const QString &title)
{
    QString heard;
    heard.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        // Skips the & and takes the next character as it is: "&Mute" gives "Mute", "A && B" gives
        // "A & B", and a lone & at the end is kept.
        if (title.at(i) == u'&' && i + 1 < title.size())
            ++i;
        heard.append(title.at(i));
    }
    return heard;
}

} // namespace

ClickedToggleAccessible::ClickedToggleAccessible(QAbstractButton *button)
    : QAccessibleWidget(button, QAccessible::CheckBox)
{
}

void ClickedToggleAccessible::installFor(const QMetaObject &buttonClass)
{
    // A static is initialised once, so the factory is installed once however many buttons call
    // this.
    static const bool installed = [] {
        QAccessible::installFactory(clickedToggleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    classes().insert(buttonClass.className());
}

QAbstractButton *ClickedToggleAccessible::button() const
{
    return static_cast<QAbstractButton *>(widget());
}

QString ClickedToggleAccessible::text(QAccessible::Text text) const
{
    const QString given = QAccessibleWidget::text(text);
    // An accessible name given by the owner wins over the button's text.
    if (text == QAccessible::Name && given.isEmpty())
        return withoutShortcutMark(button()->text());
    return given;
}

QAccessible::State ClickedToggleAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    state.pressed = button()->isDown();
    return state;
}

QStringList ClickedToggleAccessible::actionNames() const
{
    if (!widget()->isEnabled())
        return QAccessibleWidget::actionNames();
    return QStringList {pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
}

void ClickedToggleAccessible::doAction(const QString &name)
{
    if (name != pressAction() && name != toggleAction()) {
        QAccessibleWidget::doAction(name);
        return;
    }
    if (widget()->isEnabled())
        button()->click();
}
