/*
 * Builds the blocks of general settings and applies each change as it is made, with no save step.
 * The constructor fills in the missing seams first, because the window check and the restart use
 * them, then builds the blocks and starts the poll that keeps the window-counting line current.
 * The plain switches write straight to the shared preferences, while the login switch acts on the
 * login item and may be put back. A language choice is stored for the next start and decides
 * whether the restart row shows.
 */
#include "Pages/Settings/GeneralSettings.h"

#include "Base/KelvoError.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/KelvoToggle.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "Pages/Settings/SettingsForm.h"
#include "Platform/Relaunch.h"
#include "PlatformX11/X11WindowList.h"
#include "Shell/Model/AppActions.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSettings>
#include <QSignalBlocker>
#include <QTimer>

#include <unistd.h>

namespace {

// These are the keys under which the choices are stored; renaming one makes an existing choice
// read as off.
const QString kQuitOnClose = QStringLiteral("quitAccountWhenWindowCloses");
const QString kShareSessions = QStringLiteral("shareCodeSessions");
const QString kStopOnQuit = QStringLiteral("stopInstancesOnQuit");

// A switch bound to a preference: shows the stored value, stores every change.
KelvoToggle *preferenceSwitch(QSettings &preferences, const QString &title, const QString &key)
{
    // A key that was never stored reads as off. The value is set before the signal is connected,
    // so opening the section writes nothing.
    auto *toggle = new KelvoToggle(title, {.on = preferences.value(key, false).toBool()});
    // The toggle is its own context object, so the connection ends with it. The preferences are
    // captured by reference and must outlive the toggle.
    QObject::connect(toggle, &QAbstractButton::toggled, toggle,
                     [&preferences, key](bool on) { preferences.setValue(key, on); });
    return toggle;
}

} // namespace

GeneralSettings::GeneralSettings(const AppEnvironment &environment, QWidget *parent)
    : GeneralSettings(environment, Seams {}, parent)
{
}

GeneralSettings::GeneralSettings(const AppEnvironment &environment, Seams seams, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_seams(std::move(seams))
    , m_poll(new QTimer(this))
{
    // Only an empty seam gets the real implementation; one supplied by the caller is kept.
    if (!m_seams.windows)
        m_seams.windows = std::make_shared<X11WindowList>();
    if (!m_seams.relaunch) {
        m_seams.relaunch = [] {
            Relaunch::start(::getpid(), QCoreApplication::applicationFilePath());
        };
    }
    SettingsForm *form = SettingsForm::filling(this);
    buildLanguage(form);
    buildStartup(form);
    buildClosing(form);
    buildSwitches(form);

    m_poll->setInterval(pollIntervalMs);
    connect(m_poll, &QTimer::timeout, this, &GeneralSettings::refreshWindowsStatus);
    m_poll->start();
    // The timer first fires after a full interval of 2000 ms, so the line is filled in here
    // instead of staying empty until then.
    refreshWindowsStatus();
}

GeneralSettings::~GeneralSettings() = default;

void GeneralSettings::buildLanguage(SettingsForm *form)
{
    SettingsBlock *block = form->addBlock();
    m_language = new KelvoSelect(tr("Language"),
                                 {{AppLanguage(AppLanguage::System).toRaw(), tr("Same as the system")},
                                  {AppLanguage(AppLanguage::English).toRaw(), QStringLiteral("English")},
                                  {AppLanguage(AppLanguage::French).toRaw(), QStringLiteral("Français")}});
    // Selected before the connection below, so showing the stored language does not count as a
    // choice.
    m_language->setSelection(AppLanguage::stored(*m_environment.preferences).toRaw());
    block->addControlRow(tr("Language"), m_language);
    connect(m_language, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        // A raw value that fromRaw() does not recognise gives no language, and the selection is
        // ignored.
        if (const std::optional<AppLanguage> language = AppLanguage::fromRaw(value.toString()))
            languageChosen(*language);
    });

    m_restartRow = new QWidget;
    auto *row = new QHBoxLayout(m_restartRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(captionText(tr("Restart Kelvo AI to switch the language."), KelvoColor::textSecondary()), 1);
    auto *restart = new KelvoButton(tr("Restart Now"), KelvoButtonKind::Secondary, KelvoControlSize::Small);
    restart->setObjectName(QStringLiteral("restartNow"));
    connect(restart, &QAbstractButton::clicked, this, &GeneralSettings::restartNow);
    row->addWidget(restart);
    block->addRow(m_restartRow);
    // Needs m_restartRow, so it comes last. The stored language may already differ from the shown
    // one when the section opens.
    showRestartRow();
}

void GeneralSettings::buildStartup(SettingsForm *form)
{
    SettingsBlock *block = form->addBlock(tr("Startup"));
    // The starting position comes from the login item itself, not from a stored preference that
    // could disagree with it.
    m_login = new KelvoToggle(tr("Open Kelvo AI when you log in"), {.on = m_seams.loginItem.isEnabled()});
    block->addRow(m_login);
    m_loginError = captionText(QString(), KelvoColor::error());
    m_loginError->setVisible(false);
    block->addRow(m_loginError);
    // Connected after the error label exists, since setLaunchAtLogin() uses it on success and on
    // failure.
    connect(m_login, &QAbstractButton::toggled, this, &GeneralSettings::setLaunchAtLogin);
}

void GeneralSettings::buildClosing(SettingsForm *form)
{
    SettingsBlock *block = form->addBlock(tr("Closing a window"));
    m_quitOnClose = preferenceSwitch(*m_environment.preferences, tr("Quit an account's Claude when I close its window"),
                                     kQuitOnClose);
    block->addRow(m_quitOnClose);
    m_windowsStatus = captionText(QString(), KelvoColor::success());
    m_windowsRow = block->addRow(m_windowsStatus);
    // toggled is emitted only on a change, so the first visibility is set by hand and the
    // connection follows from there.
    m_windowsRow->setVisible(m_quitOnClose->isChecked());
    connect(m_quitOnClose, &QAbstractButton::toggled, m_windowsRow, &QWidget::setVisible);
    block->setFooter(tr("Claude keeps running when you close its window. With this on, Kelvo AI quits that "
                        "account's Claude a couple of seconds after its last window closes. Only accounts opened "
                        "by Kelvo AI, never your main Claude. Kelvo AI counts windows through the window manager "
                        "(minimized ones count as open)."));
}

// Both switches only store their value; no other method of this class acts on them.
void GeneralSettings::buildSwitches(SettingsForm *form)
{
    SettingsBlock *conversations = form->addBlock(tr("Claude Code conversations"));
    m_shareSessions = preferenceSwitch(*m_environment.preferences, tr("Share Code conversations between accounts"),
                                       kShareSessions);
    conversations->addRow(m_shareSessions);
    conversations->setFooter(
        tr("Every account's Code tab lists the same conversations, so when one account hits its limit you can open "
           "another and continue the same conversation. Kelvo AI updates the list of closed accounts only (an open "
           "Claude would overwrite it), so an account sees new conversations the next time it opens. Open each "
           "account's Code tab once to include it. Don't work on the same conversation in two accounts at the same "
           "time."));

    SettingsBlock *quitting = form->addBlock(tr("Quitting"));
    m_stopOnQuit = preferenceSwitch(*m_environment.preferences, tr("Stop Claude windows when I quit Kelvo AI"),
                                    kStopOnQuit);
    quitting->addRow(m_stopOnQuit);
    quitting->setFooter(tr("Otherwise they stay open and Kelvo AI finds them again next time. Keep Kelvo AI open "
                           "while an account signs in: it routes the browser's sign-in link back to the right "
                           "Claude window."));
}

// The choice must be stored before showRestartRow() runs, because that method works out the next
// language from the preferences and not from the argument.
void GeneralSettings::languageChosen(AppLanguage language)
{
    // The next start reads it, possibly before this run would have written it out.
    language.apply(*m_environment.preferences);
    m_environment.preferences->sync();
    showRestartRow();
}

// Offered while the next start would show another language than this run: a choice made
// earlier and not yet applied still needs the restart; "Same as the system" needs none where
// the system's language is the one shown.
void GeneralSettings::showRestartRow()
{
    // With "en" shown, choosing French makes the next language "fr", so the row appears; choosing
    // English again makes it "en" and the row hides without a restart.
    const QString next = InterfaceLanguage::preferredLocalization(
        InterfaceLanguage::userLanguages(*m_environment.preferences, m_seams.systemLanguages));
    m_restartRow->setVisible(next != m_seams.shownLanguage);
}

void GeneralSettings::setLaunchAtLogin(bool on)
{
    // The login item reports failure by throwing, so the two lines after setEnabled() run only on
    // success and clear an earlier error.
    try {
        m_seams.loginItem.setEnabled(on);
        m_loginError->setVisible(false);
        m_loginError->setText(QString());
    } catch (const std::exception &error) {
        m_loginError->setText(tr("Kelvo AI couldn't change opening at login: %1").arg(errorText(error)));
        m_loginError->setVisible(true);
        // Putting the switch back on the real state is no new request.
        const QSignalBlocker quiet(m_login);
        // If toggled were emitted here, this method would run again with the old value, and its
        // success would hide the error just shown. For example, a failed switch to on would be
        // followed by a request for off.
        m_login->setChecked(m_seams.loginItem.isEnabled());
    }
}

void GeneralSettings::refreshWindowsStatus()
{
    // Only whether an answer comes back matters, not the number: a count of 0 still means windows
    // can be counted, while no value means they cannot.
    const bool countable = m_seams.windows->windowCount(QCoreApplication::applicationPid()).has_value();
    m_windowsStatus->setText(countable
                                 ? tr("Windows are counted through the window manager")
                                 : tr("This desktop doesn't let Kelvo AI count windows, so this switch does nothing here."));
    m_windowsStatus->setColor(countable ? KelvoColor::success() : KelvoColor::warning());
}

void GeneralSettings::restartNow()
{
    // The relaunch is started before the quit is requested, while this run is still there to start
    // it; the default passes on this process's id.
    m_seams.relaunch();
    if (m_environment.actions)
        m_environment.actions->requestQuit();
}
