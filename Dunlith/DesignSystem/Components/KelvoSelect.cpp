#include "DesignSystem/Components/KelvoSelect.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QPainter>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kPaddingX = 8;
constexpr int kIndicator = 10;
constexpr int kHeight = 24;

// Assistive technology names the menu by its label ("Kind") and hears the chosen option
// ("Task") with it. On Linux Qt's own combo box takes its current text as its name and leaves the
// label to a QLabel whose buddy it is, so a menu labelled otherwise was announced by its value
// alone; and Qt's AT-SPI bridge publishes no value for a combo box. So the chosen option is its
// value, its description (read after the name, and announced again when it changes) and the
// selected row of its list of options, where a screen reader looks for a combo box's choice.
// The rest is as Qt's: the list of options as its child, its pop-up as its actions.
class AccessibleKelvoSelect : public QAccessibleWidget
{
public:
    explicit AccessibleKelvoSelect(KelvoSelect *select) : QAccessibleWidget(select, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value || kind == QAccessible::Description)
            return select()->currentText();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(select()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == select()->view() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // Qt's own as well: assistive technology gives it the keyboard through them.
    QStringList actionNames() const override
    {
        return QStringList {showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (select()->view()->isVisible())
            select()->hidePopup();
        else
            select()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    KelvoSelect *select() const { return static_cast<KelvoSelect *>(widget()); }
};

QAccessibleInterface *accessibleSelect(const QString &className, QObject *object)
{
    if (className == QLatin1String(KelvoSelect::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleKelvoSelect(static_cast<KelvoSelect *>(object));
    return nullptr;
}

} // namespace

KelvoSelect::KelvoSelect(const QString &label, const KelvoOptions &options, QWidget *parent)
    : QComboBox(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleSelect);
        return true;
    }();
    Q_UNUSED(accessible);
    setFont(KelvoFont::body());
    setAccessibleName(label);
    // Its own size hint follows the options. QComboBox's AdjustToContents would also resize it
    // to that hint on a timer after each change, past the place its layout gave it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Neither a click nor the wheel takes the focus (Tab does), so scrolling a page past a
    // menu that was just used does not change its choice.
    setFocusPolicy(Qt::TabFocus);
    addOptions(options);
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        showChoice();
        emit selectionChanged(selection());
    });
    showChoice();
    KelvoPainting::followAppearance(this);
}

QVariant KelvoSelect::selection() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

void KelvoSelect::setSelection(const QVariant &value)
{
    int index = -1;
    for (int i = 0; i < count(); ++i) {
        if (itemData(i) == value) {
            index = i;
            break;
        }
    }
    setCurrentIndex(index);
    // Also when the caller keeps the menu's signals quiet.
    showChoice();
}

void KelvoSelect::setOptions(const KelvoOptions &options)
{
    const QVariant kept = selection();
    {
        const QSignalBlocker blocker(this);
        clear();
        addOptions(options);
        setSelection(kept);
    }
    showChoice();
    if (selection() != kept)
        emit selectionChanged(selection());
    updateGeometry();
}

void KelvoSelect::hidePopup()
{
    QComboBox::hidePopup();
    // The list may have been left on a row that was not chosen (Esc). Later: a row chosen with
    // Return is read from the list's current row once the list is hidden.
    QMetaObject::invokeMethod(this, &KelvoSelect::showChoice, Qt::QueuedConnection);
}

void KelvoSelect::showChoice()
{
    QItemSelectionModel *rows = view()->selectionModel();
    const QModelIndex chosen = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    if (chosen.isValid())
        rows->select(chosen, QItemSelectionModel::ClearAndSelect);
    else
        rows->clearSelection();
    // Its current row is the one the keyboard is on, which only the open list has: a row
    // left current in the closed list would say it has the focus beside the menu.
    if (!view()->isVisible())
        rows->clearCurrentIndex();
    if (currentText() == m_announcedChoice)
        return;
    m_announcedChoice = currentText();
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void KelvoSelect::addOptions(const KelvoOptions &options)
{
    for (const KelvoOption &option : options) {
        addItem(option.title, option.value);
    }
}

void KelvoSelect::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

QSize KelvoSelect::sizeHint() const
{
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(itemText(i)));
    return {int(std::ceil(widest)) + 3 * kPaddingX + kIndicator, kHeight};
}

QSize KelvoSelect::minimumSizeHint() const
{
    // Where a layout lets it shrink, the chosen title is cut with an ellipsis down to a few
    // characters.
    const int fewCharacters = QFontMetrics(font()).averageCharWidth() * 5;
    return {std::min(sizeHint().width(), fewCharacters + 3 * kPaddingX + kIndicator), kHeight};
}

void KelvoSelect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    const QRectF box(rect());
    KelvoPainting::fillShape(painter, box, 6, KelvoColor::elevated().color(),
                             KelvoColor::borderPrimary().color());
    if (hasFocus())
        KelvoPainting::focusRing(painter, box, 6);
    const QColor tint = KelvoColor::textPrimary().color();
    painter.setFont(font());
    painter.setPen(tint);
    const QRectF textBox = box.adjusted(kPaddingX, 0, -(2 * kPaddingX + kIndicator), 0);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font()).elidedText(currentText(), Qt::ElideRight, textBox.width()));

    // The pop-up's up and down chevrons.
    const qreal cx = box.right() - kPaddingX - kIndicator / 2.0;
    const qreal cy = box.center().y();
    QPen pen(tint, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPolyline(QPolygonF({{cx - 3, cy - 1.5}, {cx, cy - 4.5}, {cx + 3, cy - 1.5}}));
    painter.drawPolyline(QPolygonF({{cx - 3, cy + 1.5}, {cx, cy + 4.5}, {cx + 3, cy + 1.5}}));
}
