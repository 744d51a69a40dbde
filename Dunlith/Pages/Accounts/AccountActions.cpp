/*
 * Turns the manager's live marks into a row of buttons and sends their clicks back to the manager.
 * Each watched change runs refreshButtons, which collects the inputs, derives the wanted buttons
 * and compares their commands with those shown. Only a different set of commands rebuilds the row;
 * otherwise the widgets stay and just their availability changes. m_buttons and m_commands run in
 * parallel, so an index in one is valid in the other.
 */
#include "Pages/Accounts/AccountActions.h"

#include "AccountState/AccountState.h"
#include "Accounts/ProfileManager.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "DesignSystem/Components/ButtonHold.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>

#include <algorithm>
#include <utility>

namespace {

// Brings a button in from transparent; the effect goes once it is fully shown.
void fadeIn(QWidget *widget)
{
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setDuration(200);
    // No start value is set, so the animation begins at the effect's current opacity, the 0 given
    // above.
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

AccountActions::AccountActions(ProfileManager *manager, const Profile &profile, Form form, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_profile(profile)
    , m_form(form)
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    AccountState::watch(manager, this, [this] { refreshButtons(); });
    // m_commands is still empty, so this first call builds the row.
    refreshButtons();
}

void AccountActions::setProfile(const Profile &profile)
{
    m_profile = profile;
}

AccountActions::Inputs AccountActions::inputs(const Profile &profile, const ProfileManager &manager)
{
    Inputs inputs;
    inputs.provider = profile.provider;
    inputs.running = manager.running().contains(profile.id);
    inputs.busy = manager.busy().contains(profile.id);
    // An account without a status entry yields a default-constructed status here.
    inputs.signedIn = manager.codeStatus().value(profile.id).loggedIn;
    inputs.checking = manager.checkingConnection().contains(profile.id);
    inputs.claudeFound = ClaudeCodeCLI::executable().has_value();
    return inputs;
}

// Depends on its inputs alone. For Claude Desktop, running picks the set and busy disables it. For
// Claude Code, signedIn picks the first button and claudeFound enables it, while checking blocks
// only the recheck: signed in, found and checking gives an enabled terminal button beside a
// disabled recheck.
QList<AccountActions::Button> AccountActions::buttons(const Inputs &in)
{
    if (in.provider == AIProvider::claudeDesktop) {
        if (!in.running)
            return {{Command::open, tr("Open"), u"play.fill"_symbol, KelvoButtonKind::Secondary, !in.busy}};
        return {{Command::show, tr("Show"), u"macwindow"_symbol, KelvoButtonKind::Secondary, !in.busy},
                {Command::stop, tr("Stop"), u"stop.fill"_symbol, KelvoButtonKind::Ghost, !in.busy}};
    }
    const Button main = in.signedIn
                            ? Button {Command::openInTerminal, tr("Open in a terminal"), u"terminal"_symbol,
                                      KelvoButtonKind::Secondary, in.claudeFound}
                            : Button {Command::signIn, tr("Sign in"), u"person.badge.key"_symbol,
                                      KelvoButtonKind::Secondary, in.claudeFound};
    return {main, {Command::recheck, QString(), u"arrow.clockwise"_symbol, KelvoButtonKind::Ghost, !in.checking}};
}

QList<KelvoButton *> AccountActions::shownButtons() const
{
    return m_buttons;
}

// Null when the command is not in the row now. The pointer is good only until the next rebuild,
// which deletes the old buttons.
KelvoButton *AccountActions::button(Command command) const
{
    const qsizetype index = m_commands.indexOf(command);
    return index < 0 ? nullptr : m_buttons.at(index);
}

void AccountActions::refreshButtons()
{
    const QList<Button> wanted = buttons(inputs(m_profile, *m_manager));
    QList<Command> commands;
    for (const Button &button : wanted)
        commands.append(button.command);
    // A change of busy alone keeps the same commands, so the buttons and the keyboard focus on
    // them survive.
    if (commands != m_commands)
        replaceButtons(wanted);
    // Assigned after the rebuild because replaceButtons compares against the old commands.
    m_commands = commands;
    for (qsizetype i = 0; i < wanted.size(); ++i)
        ButtonHold::setAvailable(m_buttons.at(i), wanted.at(i).enabled);
}

// Another set of buttons (the instance started or ended, the sign-in changed). The keyboard on
// one of the old buttons goes to the new one in its place before the old ones go: hidden with
// the keyboard, a button would hand it to the window's next control.
void AccountActions::replaceButtons(const QList<Button> &wanted)
{
    // Stop fades in only when it joins a row already shown: going from Open to Show and Stop fades
    // it, while a first build with Stop shows it at once.
    const bool stopAppears = !m_commands.isEmpty() && !m_commands.contains(Command::stop)
                             && std::any_of(wanted.cbegin(), wanted.cend(),
                                            [](const Button &button) { return button.command == Command::stop; });
    const QWidget *keyboard = window()->focusWidget();
    // With the keyboard elsewhere, find returns the end and the index equals the size, which the
    // next line reads as not found.
    const qsizetype keyboardAt = std::find(m_buttons.cbegin(), m_buttons.cend(), keyboard) - m_buttons.cbegin();
    const bool keyboardOnOne = keyboardAt < m_buttons.size();
    const QList<KelvoButton *> old = std::exchange(m_buttons, {});
    // Deletes the layout items, including the stretch of the full form, but not the buttons, which
    // still belong to this widget.
    while (QLayoutItem *item = m_row->takeAt(0))
        delete item;
    for (const Button &button : wanted) {
        auto *view = new KelvoButton(button.text, button.kind, KelvoControlSize::Regular, this);
        view->setSymbol(button.symbol);
        view->setFullWidth(button.command != Command::recheck && m_form == Form::compact);
        if (button.command == Command::recheck) {
            view->setToolTip(tr("Check sign-in status"));
            view->setAccessibleName(tr("Check sign-in status"));
        }
        connect(view, &QAbstractButton::clicked, this, [this, view, command = button.command] {
            // A held button can still emit clicked, so the command is stopped here.
            if (!ButtonHold::isHeld(view))
                run(command);
        });
        if (button.command == Command::stop && stopAppears)
            fadeIn(view);
        m_row->addWidget(view);
        // Shown now, not when the layout gets to it: it may take the keyboard below.
        view->show();
        m_buttons.append(view);
    }
    if (m_form == Form::full)
        m_row->addStretch(1);
    // Clamped for a shorter new row: with the keyboard on Stop, index 1, and only Open coming,
    // min(1, 0) puts it on Open.
    if (keyboardOnOne && !m_buttons.isEmpty())
        m_buttons.at(std::min(keyboardAt, m_buttons.size() - 1))->setFocus(Qt::OtherFocusReason);
    // The button that was clicked may still be delivering its signal.
    for (KelvoButton *button : old) {
        // Hidden now, since deleteLater waits for the event loop and the old button would overlap
        // the new row until then.
        button->hide();
        button->deleteLater();
    }
}

void AccountActions::run(Command command)
{
    // The futures are not awaited: the manager records how each operation ended.
    switch (command) {
    // The three share one manager call; they differ only in the button's text and symbol.
    case Command::open:
    case Command::show:
    case Command::openInTerminal:
        m_manager->open(m_profile);
        break;
    case Command::stop:
        m_manager->stop(m_profile);
        break;
    case Command::signIn:
        m_manager->signIn(m_profile);
        break;
    case Command::recheck:
        m_manager->refreshConnection(m_profile);
        break;
    }
}
