/*
 * Paints the frame round one or more editors and keeps their focus, colours, name and description
 * in step with it. Each editor has to go through watchFocus(), which makes this object its event
 * filter; its focus events then drive the animated value that borderColor() blends with. A label
 * or hint reaches the editors whether it is set before or after they are added.
 */
#include "DesignSystem/Components/KelvoFieldChrome.h"

#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/AnimatedValue.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>

namespace {

// The frame round a field's editor as assistive technology sees it: a plain container, never
// focused and never named, so that the editor inside, which takes the keyboard and carries the
// field's name, is heard once. (Qt says a widget has the focus when its focus proxy has it.)
class FieldChromeAccessible : public QAccessibleWidget
{
public:
    explicit FieldChromeAccessible(QWidget *chrome) : QAccessibleWidget(chrome, QAccessible::Client) {}

    QString text(QAccessible::Text kind) const override
    {
        // setLabel() does store a name on the frame, where watchFocus() and describeEditors() read
        // it; it is held back only here.
        return kind == QAccessible::Name || kind == QAccessible::Description ? QString() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = false;
        state.focused = false;
        return state;
    }
};

QAccessibleInterface *fieldChromeFactory(const QString &, QObject *object)
{
    if (auto *chrome = qobject_cast<KelvoFieldChrome *>(object))
        return new FieldChromeAccessible(chrome);
    // Null lets Qt go on to the other factories for objects that are not fields.
    return nullptr;
}

} // namespace

KelvoFieldChrome::KelvoFieldChrome(std::optional<int> height, QWidget *parent)
    : QWidget(parent)
    , m_focus(new AnimatedValue(this, 120))
{
    // A static local runs its initialiser once, so the first field built installs the factory for
    // all later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(fieldChromeFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFont(KelvoFont::body());
    if (height)
        setFixedHeight(*height);
    // Without a given height the field follows the size of its contents.
    setSizePolicy(QSizePolicy::Expanding, height ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    KelvoPainting::followAppearance(this);
}

void KelvoFieldChrome::setInvalid(bool invalid)
{
    if (invalid == m_invalid)
        return;
    m_invalid = invalid;
    update();
}

QColor KelvoFieldChrome::borderColor() const
{
    // An invalid field shows the error colour at full strength, focused or not.
    if (m_invalid)
        return KelvoColor::error().color();
    return KelvoPainting::mix(KelvoColor::borderPrimary().color(), KelvoColor::accent().color(),
                              m_focus->value());
}

void KelvoFieldChrome::setLabel(const QString &label)
{
    setAccessibleName(label);
    for (QWidget *editor : std::as_const(m_editors))
        editor->setAccessibleName(label);
    // The name decides whether the hint is a repetition, so the descriptions are worked out again.
    describeEditors();
}

void KelvoFieldChrome::setHint(const QString &hint)
{
    m_hint = hint;
    describeEditors();
}

void KelvoFieldChrome::describeEditors()
{
    if (m_hint.isEmpty())
        return;
    // A hint equal to the name would be heard twice: with both "Email" the description becomes
    // empty.
    const QString description = accessibleName() == m_hint ? QString() : m_hint;
    for (QWidget *editor : std::as_const(m_editors))
        editor->setAccessibleDescription(description);
}

void KelvoFieldChrome::labelFieldsIn(QWidget *box, const QString &label)
{
    // findChildren() searches at every depth, so fields nested in inner boxes get the label too.
    for (KelvoFieldChrome *field : box->findChildren<KelvoFieldChrome *>())
        field->setLabel(label);
    AccessibleChoice::nameGroupsIn(box, label);
}

// An editor that is to be the focus proxy has to be set as such before this call, or the field
// does not take over its focus policy.
void KelvoFieldChrome::watchFocus(QWidget *editor)
{
    // The field takes the focus as its editor does and hands it on: to Qt it is then one
    // control with its editor inside, which a new tab order moves as a whole.
    if (focusProxy() == editor)
        setFocusPolicy(editor->focusPolicy());
    m_editors.append(editor);
    editor->setAccessibleName(accessibleName());
    describeEditors();
    editor->installEventFilter(this);
    applyEditorPalette(editor);
    // The palette holds fixed colours, so it has to be filled again when the appearance changes.
    KelvoPainting::followAppearance(editor, [editor] { applyEditorPalette(editor); });
}

void KelvoFieldChrome::applyEditorPalette(QWidget *editor)
{
    QPalette palette = editor->palette();
    const QColor text = KelvoColor::textPrimary().color();
    // The disabled text gets the full colour as well, because changeEvent() already dims the whole
    // field; a paler one would be dimmed twice. The transparent backgrounds let the frame's
    // surface show through.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::PlaceholderText, KelvoColor::textTertiary().color());
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
    }
    editor->setPalette(palette);
}

void KelvoFieldChrome::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    m_focus->animateTo(focused ? 1 : 0);
}

// Qt sends FocusOut to the old editor before FocusIn to the new one, so moving between two editors
// of one field ends as focused. The events are only watched and still reach the editor.
bool KelvoFieldChrome::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        setFocused(true);
    else if (event->type() == QEvent::FocusOut)
        setFocused(false);
    return QWidget::eventFilter(watched, event);
}

void KelvoFieldChrome::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // The whole field, text included, is dimmed; an effect dims the editors with it.
        if (!isEnabled() && !m_dimming) {
            m_dimming = new QGraphicsOpacityEffect(this);
            m_dimming->setOpacity(0.5);
            setGraphicsEffect(m_dimming);
        } else if (isEnabled() && m_dimming) {
            // Setting another effect, or null, makes Qt delete the old one, so the pointer has to
            // be cleared with it; it also tells whether the field is already dimmed.
            setGraphicsEffect(nullptr);
            m_dimming = nullptr;
        }
    }
    QWidget::changeEvent(event);
}

void KelvoFieldChrome::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Editors inside are child widgets and are painted over this.
    KelvoPainting::fillShape(painter, rect(), 8, KelvoColor::surface().color(), borderColor());
}
