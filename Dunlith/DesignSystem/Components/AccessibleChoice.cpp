/*
 * Makes a button heard as a choice by keeping its kind and chosen state in dynamic properties and
 * giving it an accessible interface that reads them. set() installs the factory and marks the
 * button; from then on the interface looks the properties up at every query, so later changes need
 * no new interface. setChosen() stores the state and then announces it. Containers are marked in
 * the same way, which is how nameGroupsIn() finds them.
 */
#include "DesignSystem/Components/AccessibleChoice.h"

#include "DesignSystem/Components/AccessibleRole.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QVariant>

namespace {

constexpr const char *kindProperty = "_kelvo_choiceKind";
constexpr const char *chosenProperty = "_kelvo_chosen";
constexpr const char *groupProperty = "_kelvo_choiceGroup";

// An unmarked button reads as 0, which is checkBox; where the difference matters, the property's
// isValid() is asked first.
AccessibleChoice::Kind kindOf(const QObject *button)
{
    return AccessibleChoice::Kind(button->property(kindProperty).toInt());
}

QAccessible::Role roleOf(AccessibleChoice::Kind kind)
{
    switch (kind) {
    case AccessibleChoice::Kind::checkBox:
        return QAccessible::CheckBox;
    case AccessibleChoice::Kind::radioButton:
        return QAccessible::RadioButton;
    case AccessibleChoice::Kind::pageTab:
        return QAccessible::PageTab;
    // A current item stays a plain button by role; that it is chosen is heard through the selected
    // state.
    case AccessibleChoice::Kind::currentItem:
        break;
    }
    return QAccessible::Button;
}

class ChoiceAccessible : public QAccessibleWidget
{
public:
    explicit ChoiceAccessible(QAbstractButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::Role role() const override { return roleOf(kindOf(object())); }

    QString text(QAccessible::Text kind) const override
    {
        QString said = QAccessibleWidget::text(kind);
        // A name found by the base class wins over the button's text. The mnemonic mark is
        // dropped, so "&All" is read as "All".
        if (kind == QAccessible::Name && said.isEmpty())
            said = QString(button()->text()).remove(QLatin1Char('&'));
        return said;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const bool chosen = AccessibleChoice::isChosen(button());
        // QAccessibleWidget knows nothing of a button's check, so the flags are filled in here,
        // also for a button that is not checkable and keeps its choice in the property.
        switch (kindOf(object())) {
        case AccessibleChoice::Kind::checkBox:
        case AccessibleChoice::Kind::radioButton:
            state.checkable = true;
            state.checked = chosen;
            break;
        case AccessibleChoice::Kind::pageTab:
        case AccessibleChoice::Kind::currentItem:
            state.selectable = true;
            state.selected = chosen;
            break;
        }
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names {pressAction()};
        // Only a check box offers toggling, though doAction() answers both names with the same
        // click.
        if (kindOf(object()) == AccessibleChoice::Kind::checkBox)
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        // A disabled button refuses the base class's actions too, not just the click.
        if (!button()->isEnabled())
            return;
        // A choice is made by the click it stands for: the owner decides what is chosen.
        if (name == pressAction() || name == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because the constructor takes nothing but a QAbstractButton.
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

QAccessibleInterface *choiceFactory(const QString &, QObject *object)
{
    // Returning null for other objects lets Qt go on to its other factories and its own
    // interfaces.
    if (auto *button = qobject_cast<QAbstractButton *>(object); button && button->property(kindProperty).isValid())
        return new ChoiceAccessible(button);
    return nullptr;
}

void installFactory()
{
    // A static's initialiser runs once, so the factory is registered once however many buttons are
    // set.
    static const bool installed = [] {
        QAccessible::installFactory(choiceFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void AccessibleChoice::announce(QAbstractButton *button)
{
    const Kind kind = kindOf(button);
    const bool heardSelected = kind == Kind::pageTab || kind == Kind::currentItem;
    // Qt tells a checkable button's check itself.
    if (!heardSelected && button->isCheckable())
        return;
    // These flags say what changed, not the new value; a listener reads that from state(), so the
    // choice has to be stored before it is announced.
    QAccessible::State changed;
    if (heardSelected)
        changed.selected = true;
    else
        changed.checked = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

void AccessibleChoice::set(QAbstractButton *button, Kind kind)
{
    installFactory();
    // Written before the interface is asked for below, because choiceFactory() recognises a button
    // by this property.
    button->setProperty(kindProperty, int(kind));
    // Naming a button asks for its accessible interface: one made before it was a choice is
    // made again.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(button);
    // A ChoiceAccessible reads the kind afresh and can stay; another interface is cached by Qt and
    // would go on answering with its old role.
    if (made && !dynamic_cast<ChoiceAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void AccessibleChoice::setChosen(QAbstractButton *button, bool chosen)
{
    // A property never set reads as false, so setChosen(false) on a new button stores and
    // announces nothing.
    if (button->property(chosenProperty).toBool() == chosen)
        return;
    button->setProperty(chosenProperty, chosen);
    // A button not yet heard as a choice is told nothing: it says so once it is one.
    if (button->property(kindProperty).isValid())
        announce(button);
}

bool AccessibleChoice::isChosen(const QAbstractButton *button)
{
    return button->isCheckable() ? button->isChecked() : button->property(chosenProperty).toBool();
}

void AccessibleChoice::setGroup(QWidget *container, Group group)
{
    AccessibleRole::set(container, group == Group::tabBar ? QAccessible::PageTabList : QAccessible::Grouping);
    container->setProperty(groupProperty, true);
}

void AccessibleChoice::nameGroupsIn(QWidget *box, const QString &label)
{
    // findChildren() searches the whole tree below box but leaves out box itself, which may be a
    // group too.
    QList<QWidget *> groups = box->findChildren<QWidget *>();
    groups.prepend(box);
    for (QWidget *group : std::as_const(groups)) {
        // A name already given is kept, so with nested boxes the first call to reach a group
        // decides its name.
        if (group->property(groupProperty).toBool() && group->accessibleName().isEmpty())
            group->setAccessibleName(label);
    }
}
