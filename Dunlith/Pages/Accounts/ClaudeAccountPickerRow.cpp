/*
 * Draws one account of the picker and turns input on it into signals. The row is built once from
 * its content and mark: the constructor lays out the header, the usage bars and any failure text,
 * and the mark decides whether the row can be chosen. Mouse, keyboard and assistive technology all
 * end in choose, which emits chosen for a selectable row; Connect has its own signal,
 * connectClicked. The row does not change its own mark after a choice: it is replaced by whoever
 * listens.
 */
#include "Pages/Accounts/ClaudeAccountPickerRow.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/ProgressIndicator.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Components/TabOrder.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 12;
constexpr qreal kRadius = 14;

QFont semibold(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

// A selectable row is one button for assistive technology, selected when it is the chosen
// account, with the press action choosing it; a read-only row is a plain group.
class PickerRowAccessible : public QAccessibleWidget
{
public:
    explicit PickerRowAccessible(ClaudeAccountPickerRow *row)
        : QAccessibleWidget(row, row->mark() == ClaudeAccountPickerRow::Mark::none ? QAccessible::Grouping
                                                                                    : QAccessible::Button)
    {
        if (row->mark() != ClaudeAccountPickerRow::Mark::none)
            addControllingSignal(QStringLiteral("chosen()"));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto *row = static_cast<const ClaudeAccountPickerRow *>(widget());
        if (row->mark() != ClaudeAccountPickerRow::Mark::none) {
            state.selectable = true;
            state.selected = row->isSelected();
        }
        return state;
    }

    QStringList actionNames() const override
    {
        // Replaces the base class's list, so a read-only row offers no action at all.
        const auto *row = static_cast<const ClaudeAccountPickerRow *>(widget());
        return row->mark() == ClaudeAccountPickerRow::Mark::none ? QStringList() : QStringList {pressAction()};
    }

    void doAction(const QString &name) override
    {
        // Takes the same path as a click or a key, so the choice is reported alike; other action
        // names do nothing.
        if (name == pressAction())
            static_cast<ClaudeAccountPickerRow *>(widget())->choose();
    }
};

// Qt asks factories by class name, so the string must equal the row's class name as the
// meta-object gives it. A null result lets Qt go on to other factories.
QAccessibleInterface *pickerRowFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ClaudeAccountPickerRow") && object && object->isWidgetType())
        return new PickerRowAccessible(static_cast<ClaudeAccountPickerRow *>(object));
    return nullptr;
}
} // namespace

ClaudeAccountPickerRow::ClaudeAccountPickerRow(Content content, Mark mark, QWidget *parent)
    : QWidget(parent)
    , m_content(std::move(content))
    , m_mark(mark)
{
    // A static local runs its initialiser once, so the first row installs the factory and later
    // ones skip it.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pickerRowFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(8);
    // The header reads m_content and m_mark, both set in the initialiser list.
    layout->addWidget(buildHeader());
    for (const auto &[label, used] : std::as_const(m_content.bars)) {
        auto *bar = new ProgressIndicator(used, label, this);
        m_bars.append(bar);
        layout->addWidget(bar);
    }
    if (m_content.usageFailure) {
        m_failure = new KelvoLabel(*m_content.usageFailure, KelvoFont::caption(), KelvoColor::textTertiary(), this);
        m_failure->setWrapping(true);
        layout->addWidget(m_failure);
    }

    QStringList spoken {m_content.displayName, m_content.detail};
    // The default configuration's detail repeats its name: said once.
    spoken.removeDuplicates();
    // A read-only row keeps the default policy of no focus, so within it only Connect can hold the
    // keyboard. takeKeyboard tells the two kinds apart by this policy.
    if (mark != Mark::none) {
        // Tab reaches it; a click chooses it without moving the keyboard there.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    KelvoPainting::followAppearance(this);
}

// Puts the mark, the two lines of names and one trailing item side by side. The names take the
// stretch, which pushes the trailing item to the right edge.
QWidget *ClaudeAccountPickerRow::buildHeader()
{
    auto *header = new QWidget(this);
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    if (m_mark != Mark::none) {
        const bool selected = m_mark == Mark::selected;
        line->addWidget(new SymbolView(selected ? u"largecircle.fill.circle"_symbol : u"circle"_symbol, 15,
                                       SymbolImage::Weight::Regular,
                                       selected ? KelvoColor::accent() : KelvoColor::textTertiary(), header));
    }
    auto *names = new QVBoxLayout;
    names->setSpacing(1);
    names->addWidget(new KelvoLabel(m_content.displayName, semibold(KelvoFont::body()), KelvoColor::textPrimary(), header));
    names->addWidget(new KelvoLabel(m_content.detail, KelvoFont::caption(), KelvoColor::textTertiary(), header));
    line->addLayout(names, 1);
    line->addSpacing(12);
    switch (m_content.trailing) {
    // The only case that sets m_connect, which takeKeyboard falls back on in a read-only row.
    case Content::Trailing::connect:
        m_connect = new KelvoButton(tr("Connect"), KelvoButtonKind::Secondary, KelvoControlSize::Small, header);
        m_connect->setSymbol(u"person.badge.key"_symbol);
        // One per account in the list: named after the account it connects.
        m_connect->setAccessibleName(tr("Connect %1").arg(m_content.displayName));
        connect(m_connect, &QAbstractButton::clicked, this, &ClaudeAccountPickerRow::connectClicked);
        line->addWidget(m_connect);
        break;
    case Content::Trailing::limitReached:
        m_limit = new Badge(tr("Limit reached"), KelvoTone::warning, u"hourglass"_symbol, header);
        line->addWidget(m_limit);
        break;
    case Content::Trailing::nothing:
        break;
    }
    return header;
}

void ClaudeAccountPickerRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill comes before the ring, which would otherwise be painted over. hasFocus is true only
    // for the row itself, so focus on Connect draws no ring here.
    if (m_mark == Mark::selected)
        KelvoPainting::fillShape(painter, rect(), kRadius, KelvoColor::accentSubtle().color());
    if (hasFocus())
        KelvoPainting::focusRing(painter, rect(), kRadius);
}

// The one gate for choosing: callers need not check the mark, as a read-only row stays silent.
void ClaudeAccountPickerRow::choose()
{
    if (m_mark != Mark::none)
        emit chosen();
}

void ClaudeAccountPickerRow::takeKeyboard()
{
    // A selectable row takes the keyboard itself, even if Connect had it in the row before. A
    // read-only row passes it to Connect, or does nothing when there is no such button.
    QWidget *target = focusPolicy() & Qt::TabFocus ? static_cast<QWidget *>(this) : m_connect;
    if (!target)
        return;
    // A row just added to a layout is not visible yet, and a hidden widget cannot hold the focus.
    show();
    target->setFocus(Qt::TabFocusReason);
}

void ClaudeAccountPickerRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the row calls the choice off, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        choose();
    // Still valid after choose: the picker may have replaced this row by now, but its deletion
    // waits for the event loop.
    QWidget::mouseReleaseEvent(event);
}

void ClaudeAccountPickerRow::keyPressEvent(QKeyEvent *event)
{
    // Connect leaves Return to the window, which presses it: the row chooses only for itself.
    if (!TabOrder::keyboardInside(this) && m_mark != Mark::none && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
        // Returning without the base class keeps the key here; keys passed to it are ignored and
        // go on to the parent.
        choose();
        return;
    }
    QWidget::keyPressEvent(event);
}
