/*
 * Drives widgets in tests and looks for faults in how they are laid out, drawn, reached by
 * keyboard and announced to a screen reader. The checks walk either the widget tree or the tree of
 * accessible interfaces and return one line of text per fault, so an empty list means that nothing
 * was found. Layout and picture checks read the widgets as they stand, so settle() belongs before
 * them when work is queued or an animation runs. The appearance, the focus and the installed
 * translators are shared by the whole process, and what one helper changes there the next one
 * sees.
 */
#include "Widgets/WidgetTesting.h"

#include "Common/TestLanguage.h"

#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/SelectableButton.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/AppAppearance.h"
#include "DesignSystem/Tokens/ApplicationPalette.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/SystemColorScheme.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QHoverEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace WidgetTesting {

// The two objects are made at the first call and belong to qApp, so the application must exist by
// then; later calls only change the setting.
void useAppearance(Appearance appearance)
{
    static AppAppearance *shared =
        new AppAppearance(new SystemColorScheme(QStringLiteral("org.kelvo.test.NoPortal")), qApp);
    // As in the application, what Qt draws itself (scroll bars, menus) follows the appearance.
    static ApplicationPalette *palette = new ApplicationPalette(shared, qApp);
    Q_UNUSED(palette);
    shared->setSetting(appearance == Appearance::Dark ? AppearanceSetting::Dark : AppearanceSetting::Light);
}

// The events go straight to the widget and the real pointer stays where it is. The entry comes
// from (-1, -1), outside the widget, and the move follows at the same point. Both are handled by
// the time this returns.
void hover(QWidget *widget, QPoint pos)
{
    const QPointF global = widget->mapToGlobal(QPointF(pos));
    QHoverEvent enter(QEvent::HoverEnter, QPointF(pos), global, QPointF(-1, -1));
    QApplication::sendEvent(widget, &enter);
    QHoverEvent move(QEvent::HoverMove, QPointF(pos), global, QPointF(pos));
    QApplication::sendEvent(widget, &move);
}

void unhover(QWidget *widget)
{
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(0, 0));
    QApplication::sendEvent(widget, &leave);
}

namespace {

// Looks at the animations that are the widget's descendants in the object tree; one with a parent
// elsewhere is not seen. A negative loop count means endless, as for a spinner, and counting it
// would keep settle() waiting until its timeout.
bool moving(const QWidget *widget)
{
    const QList<QAbstractAnimation *> animations = widget->findChildren<QAbstractAnimation *>();
    return std::any_of(animations.cbegin(), animations.cend(), [](const QAbstractAnimation *animation) {
        return animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0;
    });
}

// Compared as whole lists, so a child added or removed shows as a change just as a moved one does.
QList<QRect> geometries(const QWidget *widget)
{
    QList<QRect> found {widget->geometry()};
    for (const QWidget *child : widget->findChildren<QWidget *>())
        found.append(child->geometry());
    return found;
}

// Runs the queued work until two rounds of it in a row move nothing: a layout whose height
// follows its width (wrapped text, a grid of cards that changes its columns) asks for another
// pass once its width is set, and its parent's layout takes the new height a round later.
void flushLayouts(const QWidget *widget)
{
    int quietRounds = 0;
    // The limit of 12 ends a layout that never comes to rest. When rounds 0 and 1 move something
    // and rounds 2 and 3 do not, the count goes 0, 0, 1, 2 and the loop ends after four rounds.
    for (int round = 0; round < 12 && quietRounds < 2; ++round) {
        const QList<QRect> before = geometries(widget);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        quietRounds = geometries(widget) == before ? quietRounds + 1 : 0;
    }
}

} // namespace

namespace {

// Names the widget by its accessible name, else its button text, else its object name. The widget
// must have a parent, as those found with findChildren() do.
QString describe(const QWidget *widget)
{
    QString name = widget->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && name.isEmpty())
        name = button->text();
    if (name.isEmpty())
        name = widget->objectName();
    const QRect box = widget->geometry();
    const QWidget *parent = widget->parentWidget();
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6 in %7 %8x%9")
        .arg(QLatin1String(widget->metaObject()->className()), name)
        .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
        .arg(QLatin1String(parent->metaObject()->className()))
        .arg(parent->width()).arg(parent->height());
}

// The scroll area whose viewport is this widget, if it is one.
const QAbstractScrollArea *scrollAreaOfViewport(const QWidget *widget)
{
    // A scroll area has other children too, its scroll bars among them, so being its child is not
    // enough. A widget without a parent gives null, as the cast accepts null.
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget ? area : nullptr;
}

} // namespace

QStringList overflowing(QWidget *root)
{
    QStringList found;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        // A window's geometry is in screen coordinates and cannot be compared with its parent's.
        // isVisibleTo() also works when root itself is not on screen.
        if (widget->isWindow() || !widget->isVisibleTo(root) || widget->size().isEmpty())
            continue;
        const QWidget *parent = widget->parentWidget();
        if (const QAbstractScrollArea *area = scrollAreaOfViewport(parent)) {
            // Scrolled content may be taller; it may be wider only where the area scrolls sideways.
            if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && widget->width() > parent->width())
                found.append(describe(widget));
            continue;
        }
        // Both are in the parent's coordinates. In a parent 200 wide, a child at x 150 that is 60
        // wide reaches to 209, past the last column 199, and is reported.
        if (!parent->rect().contains(widget->geometry()))
            found.append(describe(widget));
    }
    return found;
}

// Measures each wrapping label against the height its text needs at the width it has now. One 20
// high that needs 40 is reported as "20 high of 40".
QStringList clippedTexts(QWidget *root)
{
    QStringList found;
    for (const KelvoLabel *label : root->findChildren<KelvoLabel *>()) {
        if (label->isVisibleTo(root) && label->wraps() && label->height() < label->heightForWidth(label->width()))
            found.append(QStringLiteral("\"%1\" %2 high of %3").arg(label->text()).arg(label->height())
                             .arg(label->heightForWidth(label->width())));
    }
    return found;
}

// The counterpart for labels on one line: one is reported when its size hint asks for more width
// than it was given. Exactly the width asked for is enough.
QStringList elidedTexts(QWidget *root)
{
    QStringList found;
    for (const KelvoLabel *label : root->findChildren<KelvoLabel *>()) {
        if (label->isVisibleTo(root) && !label->wraps() && label->sizeHint().width() > label->width())
            found.append(QStringLiteral("\"%1\" %2 wide of %3").arg(label->text()).arg(label->width())
                             .arg(label->sizeHint().width()));
    }
    return found;
}

// Goes by the nearest scroll area alone: whether that area is itself scrolled out of an outer one
// is not looked at. Without a scroll area around the widget the answer is false.
bool fullyInView(const QWidget *widget)
{
    for (const QWidget *ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (scrollAreaOfViewport(ancestor)) {
            const QRect box(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
            return ancestor->rect().contains(box);
        }
    }
    return false;
}

// Compares pictures taken without and with the focus, of the control and of its surroundings. It
// shows and activates the window, as a widget gets the focus only in an active one, and leaves the
// control without focus. A window that does not become active gives false too.
bool marksFocus(QWidget *control)
{
    QWidget *window = control->window();
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return false;
    // What draws the mark: the field around an editor that it hands its focus to.
    QWidget *drawn = control;
    // Each step compares with the box found last, so where an outer box hands its focus to an
    // inner one and that one to the control, the outermost of them is taken.
    for (QWidget *up = control->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (up->focusProxy() == drawn)
            drawn = up;
    }
    // One drawn through an effect (a card's shadow) is drawn by what holds it.
    const auto picture = [drawn] {
        QWidget *holder = drawn->parentWidget();
        return drawn->graphicsEffect() && holder ? render(holder).copy(drawn->geometry()) : render(drawn);
    };
    // A control whose drawing fills it shows the ring round it, just outside.
    const QRect around = QRect(control->mapTo(window, QPoint(0, 0)), control->size()).marginsAdded(QMargins(8, 8, 8, 8));
    // The control may have the focus already, and then the first picture would show the mark as
    // well.
    control->clearFocus();
    const QImage away = picture();
    const QImage surroundingsAway = window->grab(around).toImage();
    // The reason matters for controls that draw their mark only when the focus came from the
    // keyboard.
    control->setFocus(Qt::TabFocusReason);
    const QImage focused = picture();
    const QImage surroundingsFocused = window->grab(around).toImage();
    control->clearFocus();
    // One differing pixel is enough, so this tells that something changes and not how well it can
    // be seen.
    return focused != away || surroundingsFocused != surroundingsAway;
}

// True means that the widget offers accessible actions. Qt gives no answer on whether it knew this
// one, so the test has to look at the effect.
bool doAccessibleAction(QWidget *widget, const QString &action)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible || !accessible->actionInterface())
        return false;
    accessible->actionInterface()->doAction(action);
    return true;
}

// Widgets with a focus proxy are left out because the proxy takes the focus in their place. The
// order is that of the object tree, which need not be the order Tab follows.
QList<QWidget *> tabbableControls(QWidget *root)
{
    QList<QWidget *> controls;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (widget->isVisibleTo(root) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
            && !widget->focusProxy())
            controls.append(widget);
    }
    return controls;
}

// Presses Tab on whatever has the focus until it is back at the start, is lost, or the limit is
// reached. The window must be active, since there is no focus widget to press the key on
// otherwise. A walk that circles among later widgets without meeting the first one ends at the
// limit.
QList<QWidget *> tabWalk(QWidget *first, int limit)
{
    first->setFocus(Qt::TabFocusReason);
    // Asks who has the focus instead of taking `first`, which may have handed it to its proxy.
    QList<QWidget *> walked {QApplication::focusWidget()};
    for (int press = 0; press < limit; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == walked.constFirst())
            break;
        walked.append(now);
    }
    return walked;
}

namespace {

QString controlName(const QWidget *widget)
{
    QString name = widget->accessibleName();
    if (name.isEmpty()) {
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            name = button->text();
    }
    return QString::fromLatin1(widget->metaObject()->className()) + u' ' + name;
}

} // namespace

// An editor that keeps Tab for itself holds the walk there, so the controls that come after it are
// listed as well.
QStringList missedByTab(QWidget *root, QWidget *first)
{
    const QList<QWidget *> walked = tabWalk(first);
    QStringList missed;
    for (QWidget *control : tabbableControls(root)) {
        if (!walked.contains(control))
            missed.append(controlName(control));
    }
    return missed;
}

QStringList outOfReadingOrder(QWidget *root, const QList<QWidget *> &widgets)
{
    QStringList faults;
    for (qsizetype i = 1; i < widgets.size(); ++i) {
        // The two may have different parents, so both are brought into root's coordinates first.
        const QRect before(widgets[i - 1]->mapTo(root, QPoint()), widgets[i - 1]->size());
        const QRect after(widgets[i]->mapTo(root, QPoint()), widgets[i]->size());
        const bool lower = after.center().y() > before.bottom();
        const bool sameLine = after.top() <= before.bottom() && before.top() <= after.bottom();
        // The next control must lie lower, or share the line and begin no further left than the
        // middle of the one before. After a control at 0,0 of 100x30 (middle column 49, last row
        // 29), one at 110,5 of 50x20 is in order and one at 20,5 is a fault.
        if (!lower && !(sameLine && after.left() >= before.center().x()))
            faults.append(controlName(widgets[i - 1]) + QStringLiteral(" then ") + controlName(widgets[i]));
    }
    return faults;
}

// False means that an animation still ran at the timeout; the layouts are brought up to date in
// that case too.
bool settle(QWidget *widget, int timeoutMs)
{
    // Queued work may be what starts an animation, so it runs before the first look for one.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const bool still = QTest::qWaitFor([widget] { return !moving(widget); }, timeoutMs);
    // The last step of an easing asks for a repaint and a layout of its own.
    flushLayouts(widget);
    return still;
}

// Without the window background, what nothing paints stays transparent, which inkedPixels() relies
// on. The image has one pixel per logical pixel, so widget coordinates serve as image coordinates.
QImage render(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Counts a pixel from the faintest alpha on. The lines are read as 32-bit values, so the image
// must be in a 32-bit format with alpha, as render() returns it.
int inkedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(line[x]) > 0;
    }
    return count;
}

// Renders the whole widget for each call; a test that reads many pixels does better to keep one
// render().
QColor pixel(QWidget *widget, QPoint pos)
{
    return render(widget).pixelColor(pos);
}

QString screenshotName(const QString &name)
{
    return KelvoTest::runsInFrench() ? name + QStringLiteral("-fr") : name;
}

// A folder that cannot be made ends this function but not the test that called it. The light
// appearance is in force afterwards, whichever was before.
void saveLightAndDark(QWidget *widget, const QString &folder, const QString &givenName)
{
    const QString name = screenshotName(givenName);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const Appearance appearance : {Appearance::Light, Appearance::Dark}) {
        useAppearance(appearance);
        QApplication::processEvents();
        const QColor background = KelvoColor::background().resolve(appearance);
        QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
        // Filled with the page's own colour, so that the pixels that differ from it are the ones
        // the widget drew.
        image.fill(background);
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                drawn += image.pixelColor(x, y) != background;
        }
        const char *suffix = appearance == Appearance::Light ? "-light.png" : "-dark.png";
        // More than one pixel in 200 must be drawn: a 400x300 picture has 120000 and needs over
        // 600.
        EXPECT_GT(drawn, image.width() * image.height() / 200) << name.toStdString() << suffix << " renders empty";
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QLatin1String(suffix))) << name.toStdString();
    }
    useAppearance(Appearance::Light);
}

StringTable::StringTable(QMap<QString, QString> entries)
    : m_entries(std::move(entries))
{
    // Qt asks the translator installed last first, so these entries win over those of earlier ones
    // while this object lives.
    QCoreApplication::installTranslator(this);
}

StringTable::~StringTable()
{
    QCoreApplication::removeTranslator(this);
}

QString StringTable::translate(const char *context, const char *sourceText, const char *, int) const
{
    // A null string tells Qt to go on to the next translator, and in the end to the source text. A
    // text missing from the table gives one as well.
    if (qstrcmp(context, "Kelvo") != 0)
        return {};
    return m_entries.value(QString::fromUtf8(sourceText));
}

namespace {

// What a person operates rather than reads: announced by its name alone.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
        return true;
    // Other roles are not reported themselves, but collectControls() still goes through their
    // children.
    default:
        return false;
    }
}

// The name of a symbol does not count as words, nor does a text without letters: "+" and "12"
// fail, "Page 2" passes.
bool isInWords(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (SymbolImage::exists(trimmed))
        return false;
    return std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isLetter(); });
}

// Names the object's class and those of up to three parents, innermost first, such as "QToolButton
// in QFrame in QDialog". A null object gives an empty text.
QString lineage(const QObject *object)
{
    QStringList classes;
    for (int depth = 0; object && depth < 4; object = object->parent(), ++depth)
        classes.append(QString::fromLatin1(object->metaObject()->className()));
    return classes.join(QStringLiteral(" in "));
}

void collectControls(QAccessibleInterface *node, QList<AccessibleControl> &found)
{
    // An invisible node hides all that is below it, so its children are not visited either.
    if (!node || !node->isValid() || node->state().invisible)
        return;
    if (isControl(node->role())) {
        const QString name = node->text(QAccessible::Name);
        // A choice that says only what is chosen ("Task") leaves its label ("Kind") unheard.
        const bool namedByItsValue = node->role() == QAccessible::ComboBox && name == node->text(QAccessible::Value);
        found.append({name, isInWords(name) && !namedByItsValue,
                      QStringLiteral("%1 “%2”: %3")
                          .arg(QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role())),
                               name, lineage(node->object()))});
    }
    for (int i = 0; i < node->childCount(); ++i)
        collectControls(node->child(i), found);
}

} // namespace

QList<AccessibleControl> accessibleControls(QWidget *root)
{
    QList<AccessibleControl> found;
    collectControls(QAccessible::queryAccessibleInterface(root), found);
    return found;
}

// Goes by what Tab reaches, whatever its role, while controlsWithoutWords() goes by role, whether
// Tab reaches it or not. A control without an accessible interface has an empty name and is
// listed.
QStringList tabStopsWithoutWords(QWidget *root)
{
    QStringList found;
    for (QWidget *control : tabbableControls(root)) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        if (!isInWords(name))
            found.append(describe(control) + QStringLiteral(": ") + lineage(control));
    }
    return found;
}

// Runs marksFocus() on one control after the other, so the focus moves about, and a window that
// cannot be made active puts all of them on the list.
QStringList tabStopsWithoutRing(QWidget *root)
{
    QStringList found;
    for (QWidget *control : tabbableControls(root)) {
        if (!marksFocus(control))
            found.append(describe(control) + QStringLiteral(": ") + lineage(control));
    }
    return found;
}

namespace {

// The widgets a layout places, those of the layouts inside it included, in order.
QList<QWidget *> placedWidgets(const QLayout *layout)
{
    // Spacers are neither widget nor layout and are passed over.
    QList<QWidget *> widgets;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            widgets.append(widget);
        else if (const QLayout *inside = item->layout())
            widgets += placedWidgets(inside);
    }
    return widgets;
}

QString accessibleText(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind) : QString();
}

// The text shown above the editor as its form's label: going up from the editor through the
// boxes it fills alone, the first box that holds anything else must hold a text and the
// editor's box, and nothing more. None for an editor among other controls (a search field's
// glyph and buttons, a row with its button).
std::optional<QString> formLabel(QWidget *editor)
{
    // With the editor alone in a box, and that box below a label in a form, the first round finds
    // only the editor and goes on; the second finds the label and the box, and returns the label's
    // text.
    for (QWidget *inner = editor; inner->parentWidget() && !inner->isWindow(); inner = inner->parentWidget()) {
        const QLayout *layout = inner->parentWidget()->layout();
        if (!layout)
            return std::nullopt;
        QList<QWidget *> placed = placedWidgets(layout);
        // A hidden message below the field would otherwise count as a third widget and hide the
        // label from this search.
        placed.removeIf([](const QWidget *widget) { return widget->isHidden(); });
        if (placed == QList<QWidget *> {inner})
            continue;
        // The order counts: the text must be placed before the editor's box.
        const bool labelled = placed.size() == 2 && placed.at(1) == inner;
        QAccessibleInterface *label = labelled ? QAccessible::queryAccessibleInterface(placed.at(0)) : nullptr;
        if (!label || label->role() != QAccessible::StaticText)
            return std::nullopt;
        return label->text(QAccessible::Name);
    }
    return std::nullopt;
}

} // namespace

QStringList fieldsNotNamedByTheirLabel(QWidget *root)
{
    QList<QWidget *> editors;
    for (QLineEdit *editor : root->findChildren<QLineEdit *>())
        editors.append(editor);
    for (QPlainTextEdit *editor : root->findChildren<QPlainTextEdit *>()) {
        if (!editor->isReadOnly())
            editors.append(editor);
    }
    QStringList found;
    for (QWidget *editor : std::as_const(editors)) {
        if (!editor->isVisibleTo(root))
            continue;
        const std::optional<QString> label = formLabel(editor);
        const QString name = accessibleText(editor, QAccessible::Name);
        // An editor without a form label is passed over. Case is ignored, so a field named "due
        // date" fits the label "Due date".
        if (label && name.compare(*label, Qt::CaseInsensitive) != 0)
            found.append(QStringLiteral("%1 named “%2” under the label “%3”: %4")
                             .arg(QString::fromLatin1(editor->metaObject()->className()), name, *label, lineage(editor)));
    }
    return found;
}

QStringList controlsWithoutWords(QWidget *root)
{
    QStringList found;
    for (const AccessibleControl &control : accessibleControls(root)) {
        if (!control.inWords)
            found.append(control.description);
    }
    return found;
}

QList<QAccessibleInterface *> accessibleRows(QAccessibleInterface *list)
{
    if (!list)
        return {};
    if (list->tableInterface()) {
        // Qt's accessible for an item view keeps the row interfaces it has made. Told of a reset,
        // it drops them and makes new ones from the model as it is now, so rows from an earlier
        // call on the same list must not be used any more.
        QAccessibleTableModelChangeEvent reset(list->object(), QAccessibleTableModelChangeEvent::ModelReset);
        list->tableInterface()->modelChange(&reset);
    }
    QList<QAccessibleInterface *> rows;
    for (int i = 0; i < list->childCount(); ++i)
        rows.append(list->child(i));
    return rows;
}

// Returns an empty text when the choice is announced well: its description is its value, the
// selected row is the chosen one and no other, and a closed list has no focused row. With "Task"
// chosen, selected rows "Task" and "Note" give the fault "selects the rows [Task, Note]".
QString unheardChoice(QAccessibleInterface *choice)
{
    const QString chosen = choice->text(QAccessible::Value);
    QStringList faults;
    if (choice->text(QAccessible::Description) != chosen)
        faults.append(QStringLiteral("describes itself as “%1”").arg(choice->text(QAccessible::Description)));
    QStringList selected;
    QStringList focused;
    for (int i = 0; i < choice->childCount(); ++i) {
        QAccessibleInterface *list = choice->child(i);
        for (QAccessibleInterface *row : accessibleRows(list)) {
            if (row->state().selected)
                selected.append(row->text(QAccessible::Name));
            // In an open list a focused row is expected, so only an invisible list is checked for
            // one.
            if (row->state().focused && list->state().invisible)
                focused.append(row->text(QAccessible::Name));
        }
    }
    // With nothing chosen, no row may be selected either.
    const QStringList expected = chosen.isEmpty() ? QStringList() : QStringList {chosen};
    if (selected != expected)
        faults.append(QStringLiteral("selects the rows [%1]").arg(selected.join(QStringLiteral(", "))));
    if (!focused.isEmpty())
        faults.append(QStringLiteral("has closed rows focused [%1]").arg(focused.join(QStringLiteral(", "))));
    if (faults.isEmpty())
        return {};
    return QStringLiteral("“%1” chose “%2” but %3").arg(choice->text(QAccessible::Name), chosen, faults.join(QStringLiteral(", ")));
}

namespace {

void collectUnheardChoices(QAccessibleInterface *node, QStringList &found)
{
    if (!node || !node->isValid() || node->state().invisible)
        return;
    if (node->role() == QAccessible::ComboBox) {
        if (const QString fault = unheardChoice(node); !fault.isEmpty())
            found.append(fault + QStringLiteral(": ") + lineage(node->object()));
        // The rows inside were already looked at by unheardChoice(), so the walk does not go into
        // them.
        return;
    }
    for (int i = 0; i < node->childCount(); ++i)
        collectUnheardChoices(node->child(i), found);
}

} // namespace

QStringList choicesUnheard(QWidget *root)
{
    QStringList found;
    collectUnheardChoices(QAccessible::queryAccessibleInterface(root), found);
    return found;
}

namespace {

// Every shown accessible under node, node included.
void collectShown(QAccessibleInterface *node, QList<QAccessibleInterface *> &found)
{
    if (!node || !node->isValid() || node->state().invisible)
        return;
    found.append(node);
    for (int i = 0; i < node->childCount(); ++i)
        collectShown(node->child(i), found);
}

QList<QAccessibleInterface *> shownAccessibles(QWidget *root)
{
    QList<QAccessibleInterface *> found;
    collectShown(QAccessible::queryAccessibleInterface(root), found);
    return found;
}

QString roleName(QAccessible::Role role)
{
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

// Whether the widget hands its focus on to the other.
bool leadsTo(QObject *widget, QObject *other)
{
    const QWidget *proxy = widget && widget->isWidgetType() ? static_cast<QWidget *>(widget)->focusProxy() : nullptr;
    // Follows the whole chain: when A hands its focus to B and B to C, A leads to C as well.
    for (; proxy; proxy = proxy->focusProxy()) {
        if (proxy == other)
            return true;
    }
    return false;
}

bool isGroup(QAccessible::Role role)
{
    return role == QAccessible::Grouping || role == QAccessible::PageTabList || role == QAccessible::List;
}

} // namespace

QStringList choicesOutsideANamedGroup(QWidget *root)
{
    QStringList found;
    QHash<QAccessibleInterface *, int> checkedRadios;
    for (QAccessibleInterface *node : shownAccessibles(root)) {
        const QAccessible::Role role = node->role();
        // A switch or check box with a label of its own stands alone; a chip is one of several.
        const bool chip = role == QAccessible::CheckBox && qobject_cast<SelectableButton *>(node->object());
        // Only chips, radio buttons and tabs have to be in a group.
        if (!chip && role != QAccessible::RadioButton && role != QAccessible::PageTab)
            continue;
        QAccessibleInterface *group = node->parent();
        // Stops at the nearest group, named or not, so a named group further out does not make up
        // for an unnamed one. The search does not leave the window or dialog.
        while (group && !isGroup(group->role()) && group->role() != QAccessible::Window
               && group->role() != QAccessible::Dialog)
            group = group->parent();
        const QString name = node->text(QAccessible::Name);
        // A tab bar is known by its tabs; a group is known by its name.
        const bool heard = group && (role == QAccessible::PageTab ? group->role() == QAccessible::PageTabList
                                                                  : isGroup(group->role())
                                                                        && !group->text(QAccessible::Name).trimmed().isEmpty());
        if (!heard) {
            found.append(QStringLiteral("%1 “%2” outside a named group: %3").arg(roleName(role), name, lineage(node->object())));
            continue;
        }
        // Reports at the second checked button and not again at a third, so a group appears once
        // for this fault.
        if (role == QAccessible::RadioButton && node->state().checked && ++checkedRadios[group] == 2)
            found.append(QStringLiteral("the group “%1” has more than one radio button checked: %2")
                             .arg(group->text(QAccessible::Name), lineage(node->object())));
    }
    return found;
}

// Looks for three ways a field's name or focus is announced double: a description equal to the
// name, a box around it that counts as focused with it, and a box of the same name.
QStringList fieldsHeardTwice(QWidget *root)
{
    QStringList found;
    for (QAccessibleInterface *node : shownAccessibles(root)) {
        if (node->role() != QAccessible::EditableText || node->state().readOnly)
            continue;
        const QString name = node->text(QAccessible::Name);
        const QString field = QStringLiteral("the field “%1”").arg(name);
        // An unnamed field without a description would otherwise match, empty against empty.
        if (!name.isEmpty() && node->text(QAccessible::Description) == name)
            found.append(field + QStringLiteral(" is described by its name: ") + lineage(node->object()));
        // Goes up to root without checking root itself, and no further than the window or dialog.
        for (QAccessibleInterface *around = node->parent(); around && around->object() != root; around = around->parent()) {
            if (around->role() == QAccessible::Window || around->role() == QAccessible::Dialog)
                break;
            // Qt says a widget has the focus while its focus proxy has it.
            if (around->state().focusable && leadsTo(around->object(), node->object()))
                found.append(field + QStringLiteral(" is inside a %1 that takes the focus with it: ").arg(roleName(around->role()))
                             + lineage(around->object()));
            if (!name.isEmpty() && around->text(QAccessible::Name) == name)
                found.append(field + QStringLiteral(" is inside a %1 of the same name: ").arg(roleName(around->role()))
                             + lineage(around->object()));
        }
    }
    return found;
}

// Installs each French translation built into the program's resources. One that does not load or
// install is dropped without a word, and its texts stay as they were.
FrenchTexts::FrenchTexts()
{
    const QDir compiled(QStringLiteral(":/i18n"));
    for (const QString &file : compiled.entryList({QStringLiteral("*_fr.qm")}, QDir::Files)) {
        auto *translator = new QTranslator;
        // The translators have no parent: the list owns those that were installed, and the
        // destructor deletes them.
        if (translator->load(compiled.filePath(file)) && QCoreApplication::installTranslator(translator))
            m_translators.append(translator);
        else
            delete translator;
    }
}

FrenchTexts::~FrenchTexts()
{
    for (QTranslator *translator : std::as_const(m_translators)) {
        // Taken out first, so that Qt no longer asks a translator that is about to be deleted.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace WidgetTesting
