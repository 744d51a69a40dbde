/*
 * Builds one account's tile and keeps it in step with the manager. The constructor assembles the
 * header, status block, error line and buttons once; after that the refresh methods only change
 * what these children show. The card works on its own copy of the profile, which refreshProfile
 * replaces before handing it to the children and calling refreshState. Error texts take a separate
 * path through refreshError. Double click, keys and the accessible press action all end in open,
 * which runs the selection callback.
 */
#include "Pages/Accounts/AIAccountCard.h"

#include "AccountState/AccountState.h"
#include "Accounts/ProfileManager.h"
#include "DesignSystem/Components/AnimatedValue.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Components/TabOrder.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Pages/Accounts/AccountActions.h"
#include "Pages/Accounts/AccountMenu.h"
#include "Pages/Accounts/AccountStatusView.h"
#include "Pages/Accounts/LastUsedText.h"
#include "Pages/Accounts/ProfileIcon.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 16;
constexpr qreal kRadius = 14;
constexpr int kIconSize = 36;
constexpr int kErrorLines = 3;

// One element for assistive technology, a button whose press action opens the account as a
// double click does.
class AccountCardAccessible : public QAccessibleWidget
{
public:
    explicit AccountCardAccessible(AIAccountCard *card) : QAccessibleWidget(card, QAccessible::Button) {}

    // The press action comes first, followed by what the base offers for a widget; doAction must
    // recognise each name added here.
    QStringList actionNames() const override { return QStringList {pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            static_cast<AIAccountCard *>(widget())->open();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Qt passes a class name along with the object, and null means this factory has no answer, so
// other factories get their turn. The name is compared as text and must change together with the
// class name.
QAccessibleInterface *accountCardFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("AIAccountCard") && object && object->isWidgetType())
        return new AccountCardAccessible(static_cast<AIAccountCard *>(object));
    return nullptr;
}
} // namespace

AIAccountCard::AIAccountCard(ProfileManager *manager, const Profile &profile, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_profile(profile)
    , m_callbacks(std::move(actions))
    , m_hover(new AnimatedValue(this, 150, QEasingCurve::OutCubic))
{
    // The static's initialiser runs at the first card and at no later one, so the factory is in
    // place before a screen reader can ask for a card's interface.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accountCardFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Without this attribute Qt sends no HoverEnter and HoverLeave, and event would never start
    // the hover animation.
    setAttribute(Qt::WA_Hover);
    // Tab reaches the card, a click does not focus it: a single click does nothing.
    setFocusPolicy(Qt::TabFocus);
    setMinimumHeight(minimumCardHeight);
    // Vertically the size hint is a floor: the card may grow but is not squeezed below its
    // content. Of the 176 pixel minimum, the two 16 pixel margins leave 144 for the children.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(16);
    layout->addWidget(buildHeader());
    layout->addWidget(buildStatus());
    m_error = new KelvoLabel(QString(), KelvoFont::caption(), KelvoColor::error(), this);
    m_error->setWrapping(true);
    m_error->setMaximumLines(kErrorLines);
    layout->addWidget(m_error);
    // Extra height gathers here, which keeps the buttons at the bottom edge when the card is
    // taller than its content.
    layout->addStretch(1);
    m_actions = new AccountActions(manager, profile, AccountActions::Form::compact, this);
    layout->addWidget(m_actions);

    AccountState::watch(manager, this, [this] { refreshState(); });
    connect(manager, &ProfileManager::errorsChanged, this, &AIAccountCard::refreshError);
    connect(manager, &ProfileManager::profilesChanged, this, &AIAccountCard::refreshProfile);
    KelvoPainting::followAppearance(this);
    // Both refreshes write to labels made above, so they come after the whole layout is built.
    // They give the first texts; later ones come from the connections.
    refreshState();
    refreshError();
}

StatusIndicator *AIAccountCard::statusIndicator() const
{
    return m_status->indicator();
}

QString AIAccountCard::clientTitle(AIProvider provider)
{
    return provider == AIProvider::claudeCode ? tr("Claude Code") : tr("Claude Desktop");
}

// Reads m_profile and m_callbacks, so both must be set before the constructor calls it.
QWidget *AIAccountCard::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_icon = new ProfileIcon(m_profile.color, m_profile.symbol, kIconSize, header);
    row->addWidget(m_icon, 0, Qt::AlignTop);

    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = new KelvoLabel(m_profile.name, KelvoFont::h3(), KelvoColor::textPrimary(),
                            header);
    m_name->setElideMode(Qt::ElideMiddle);
    // The name gives way to the menu, never the other way round.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    names->addWidget(m_name);
    auto *client = new QHBoxLayout;
    client->setSpacing(4);
    const bool code = m_profile.provider == AIProvider::claudeCode;
    client->addWidget(new SymbolView(code ? u"terminal"_symbol : u"macwindow"_symbol, 11, SymbolImage::Weight::Regular,
                                     KelvoColor::textTertiary(), header));
    client->addWidget(new KelvoLabel(clientTitle(m_profile.provider), KelvoFont::caption(), KelvoColor::textTertiary(), header));
    client->addStretch(1);
    names->addLayout(client);
    row->addLayout(names, 1);

    m_menu = new AccountMenu(m_manager, m_profile, m_callbacks.onEdit, m_callbacks.onDelete, header);
    row->addWidget(m_menu, 0, Qt::AlignTop);
    return header;
}

QWidget *AIAccountCard::buildStatus()
{
    auto *block = new QWidget(this);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(12);
    m_status = new AccountStatusView(block);
    statusRow->addWidget(m_status);
    m_connection = new KelvoLabel(QString(), KelvoFont::bodySmall(), KelvoColor::textTertiary(), block);
    // The sign-in line takes whatever width the status leaves and adds none of its own, so a long
    // text cannot widen the card.
    m_connection->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    statusRow->addWidget(m_connection, 1);
    column->addLayout(statusRow);
    m_lastUsed = new LastUsedText(m_profile, block);
    column->addWidget(m_lastUsed);
    return block;
}

// An account the manager no longer has leaves the card as it is, and an unchanged profile stops
// here, so edits of other accounts cost one comparison. The copy is replaced first because
// refreshState reads it.
void AIAccountCard::refreshProfile()
{
    const std::optional<Profile> profile = m_manager->profile(m_profile.id);
    if (!profile || *profile == m_profile)
        return;
    m_profile = *profile;
    m_name->setText(profile->name);
    m_icon->setIcon(profile->color, profile->symbol);
    m_lastUsed->setProfile(*profile);
    m_actions->setProfile(*profile);
    m_menu->setProfile(*profile);
    refreshState();
}

void AIAccountCard::refreshState()
{
    // Worked out afresh from the profile and the manager at each call; nothing of it is kept
    // between refreshes.
    const AccountState state(m_profile, *m_manager);
    m_status->setState(state);
    // Hidden rather than left empty when there is no sign-in line to show.
    m_connection->setVisible(state.connection.has_value());
    m_connection->setText(state.connection.value_or(QString()));
    m_connection->setColor(state.connectionTone == KelvoTone::warning ? KelvoColor::warning()
                                                                       : KelvoColor::textTertiary());
    // The three texts go into one arg call, which fills all places in a single pass. With chained
    // calls, an account named "Work %2" would have its own "%2" replaced by the client title.
    setAccessibleName(tr("%1, %2, %3").arg(m_profile.name, clientTitle(m_profile.provider), state.primary));
}

// The manager's entry for this account decides: without one the label is emptied and hidden, so
// the layout keeps no gap for it.
void AIAccountCard::refreshError()
{
    const auto found = m_manager->errors().constFind(m_profile.id);
    const bool shown = found != m_manager->errors().constEnd();
    m_error->setText(shown ? *found : QString());
    m_error->setVisible(shown);
}

// Uses the same hover value as borderColor, so fill and border move together.
QColor AIAccountCard::fillColor() const
{
    return KelvoPainting::mix(KelvoColor::surface().color(), KelvoColor::elevated().color(), m_hover->value());
}

QColor AIAccountCard::borderColor() const
{
    return KelvoPainting::mix(KelvoColor::borderSecondary().color(), KelvoColor::borderPrimary().color(),
                              m_hover->value());
}

void AIAccountCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KelvoPainting::fillShape(painter, rect(), kRadius, fillColor(), borderColor());
    // True for focus on the card itself; when one of its buttons has the keyboard, the card draws
    // no ring.
    if (hasFocus())
        KelvoPainting::focusRing(painter, rect(), kRadius);
}

// m_hovered flips at once while the painted value follows by animation, so isHovered can be true
// while the colours still show the resting state. The event goes on to the base class in either
// case.
bool AIAccountCard::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        m_hovered = event->type() == QEvent::HoverEnter;
        m_hover->animateTo(m_hovered ? 1 : 0);
    }
    return QWidget::event(event);
}

void AIAccountCard::open()
{
    // Calling an empty std::function throws, so a card without a selection callback does nothing.
    if (m_callbacks.onSelect)
        m_callbacks.onSelect();
}

void AIAccountCard::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        open();
    QWidget::mouseDoubleClickEvent(event);
}

void AIAccountCard::keyPressEvent(QKeyEvent *event)
{
    // A key its own buttons leave climbs to the card: Return there is for the button the
    // keyboard is on, which the window presses, not for the card.
    if (TabOrder::keyboardInside(this)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Return and Enter are separate keys in Qt, the second being the one on the keypad. Keys
    // handled here stop at the card; the others go to the base class, which lets them climb to the
    // parent.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        open();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

