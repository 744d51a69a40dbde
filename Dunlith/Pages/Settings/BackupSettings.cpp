/*
 * Runs the backup section: automatic backup preferences, a manual backup and a restore. User
 * actions go through the folder and confirmation seams, then to BackupActions, whose future ends
 * in showOutcome and the message line. Two refresh methods keep the controls current:
 * showAutomaticState rereads preferences and the backup status, and showCopyState follows the
 * store copier, so copies started elsewhere show here too. The widgets must exist before either
 * refresh runs, which sets the order of the constructor.
 */
#include "Pages/Settings/BackupSettings.h"

#include "Base/EnumText.h"
#include "Base/KelvoError.h"
#include "DesignSystem/Components/ActivitySpinner.h"
#include "DesignSystem/Components/FileChooser.h"
#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "KelvoCore/AutoBackup.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreCopier.h"
#include "Pages/Settings/PathField.h"
#include "Pages/Settings/SettingsForm.h"
#include "Platform/AppPaths.h"
#include "Platform/FileReveal.h"
#include "Platform/Folders.h"
#include "Platform/QueuedResult.h"
#include "Settings/AutoBackupStatus.h"
#include "Shell/Model/AppActions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Adapts the request to the application's file chooser. An empty optional from the chooser means
// that no folder was picked, and the callers then stop.
BackupSettings::FolderChooser fileDialog(QWidget *parent)
{
    return [parent](const BackupSettings::FolderRequest &request) {
        return FileChooser::ask({.title = request.title, .acceptLabel = request.confirm, .suggestedFolder = request.start},
                                parent);
    };
}

// Asks how much to restore, and treats each ending other than a click on one of the two restore
// buttons as a cancel.
BackupSettings::RestoreDialog restoreQuestion(QWidget *parent)
{
    return [parent](const QString &message, bool offerEverything) {
        KelvoAlert alert(BackupSettings::tr("Restore this backup?"), message, parent);
        alert.addCancelButton();
        KelvoButton *everything = offerEverything
                                      ? alert.addButton(BackupSettings::tr("Restore Everything"), KelvoAlert::Role::destructive)
                                      : nullptr;
        KelvoButton *memory = alert.addButton(BackupSettings::tr("Restore Memory"), KelvoAlert::Role::destructive);
        alert.exec();
        if (alert.clickedButton() == memory)
            return BackupSettings::RestoreChoice::memory;
        // The button is null when everything was not offered. Testing it first keeps a null
        // clicked button from matching it and starting a full restore.
        if (everything && alert.clickedButton() == everything)
            return BackupSettings::RestoreChoice::everything;
        return BackupSettings::RestoreChoice::cancel;
    };
}

// The line, with its spinner, that shows beside a button while a copy of its kind runs.
KelvoLabel *copyLine(const QString &text)
{
    // The container is what gets shown and hidden, and callers reach it through the label's
    // parentWidget. It has no parent until buttonRow adds it to a layout.
    auto *state = new QWidget;
    auto *layout = new QHBoxLayout(state);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new ActivitySpinner(state));
    auto *line = new KelvoLabel(text, KelvoFont::body(), KelvoColor::textSecondary(), state);
    layout->addWidget(line);
    // An explicit hide keeps the line hidden when the section around it is shown, and copyState
    // relies on that flag.
    state->hide();
    return line;
}

// The label must come from copyLine: its parent, which also holds the spinner, is what goes into
// the row. The trailing stretch keeps both beside each other on the left.
QWidget *buttonRow(KelvoButton *button, KelvoLabel *copyLine)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(button);
    layout->addWidget(copyLine->parentWidget());
    layout->addStretch(1);
    return row;
}

// Uses raw values as the keys, the same text that is written to the preferences, so a stored
// frequency can be selected directly.
KelvoOptions frequencyOptions()
{
    KelvoOptions options;
    for (AutoBackup::Frequency frequency : allCasesList<AutoBackup::Frequency>())
        options.append({toRaw(frequency), AutoBackup::title(frequency)});
    return options;
}

} // namespace

// Delegates with default seams; the dialogs left empty there are filled in by the other
// constructor.
BackupSettings::BackupSettings(const AppEnvironment &environment, QWidget *parent)
    : BackupSettings(environment, Seams {}, parent)
{
}

// The seams parameter has been moved from by the time the actions are built, so they read m_seams,
// which therefore has to be declared before m_actions. Without a shared status object, the section
// makes its own and is its parent.
BackupSettings::BackupSettings(const AppEnvironment &environment, Seams seams, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_seams(std::move(seams))
    , m_actions(environment.kelvo, environment.manager, environment.dashboards, m_seams.safetyFolder, m_seams.clock)
    , m_status(environment.autoBackup ? environment.autoBackup : new AutoBackupStatus(*environment.preferences, this))
{
    // The automatic checks run while the section is open: their outcome shows at once.
    connect(m_status, &AutoBackupStatus::changed, this, &BackupSettings::showAutomaticState);
    // Only an empty seam is replaced, so a caller can supply either dialog and keep the default
    // for the other.
    if (!m_seams.chooseFolder)
        m_seams.chooseFolder = fileDialog(this);
    if (!m_seams.confirmRestore)
        m_seams.confirmRestore = restoreQuestion(this);
    SettingsForm *form = SettingsForm::filling(this);
    m_form = form;
    buildAutomatic(form);
    buildManual(form);
    if (KelvoHub *kelvo = m_environment.kelvo) {
        connect(kelvo->copier(), &StoreCopier::currentChanged, this, &BackupSettings::showCopyState);
        // A memory that was locked at start may open while the section is shown.
        connect(kelvo, &KelvoHub::storeChanged, this, &BackupSettings::showCopyState);
    }
    // Sets the starting state, since the signals above report only later changes. Without a hub
    // this leaves both buttons disabled.
    showCopyState();

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("backupMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_message->setFont(KelvoFont::body());
    m_message->setVisible(false);
    form->addWidget(m_message);
    KelvoPainting::followAppearance(m_message, [this] { colourMessage(); });
}

QString BackupSettings::preference(const char *key) const
{
    return m_environment.preferences->value(QLatin1String(key)).toString();
}

// An empty or absent preference means the default folder. The result is the full path; only the
// display shortens it.
QString BackupSettings::autoFolder() const
{
    const QString chosen = preference(AutoBackup::folderKey);
    return chosen.isEmpty() ? AutoBackup::defaultFolder() : chosen;
}

void BackupSettings::buildAutomatic(SettingsForm *form)
{
    SettingsBlock *automatic = form->addBlock(tr("Automatic"));
    m_frequency = new KelvoSelect(tr("Automatic backups"), frequencyOptions());
    const std::optional<AutoBackup::Frequency> stored = fromRaw<AutoBackup::Frequency>(preference(AutoBackup::frequencyKey));
    // A missing or unrecognised value selects Off. The selection is made before connecting, so
    // opening the section neither rewrites the preference nor starts a check.
    m_frequency->setSelection(toRaw(stored.value_or(AutoBackup::Frequency::Off)));
    automatic->addControlRow(tr("Automatic backups"), m_frequency);
    connect(m_frequency, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        // Stored before the check runs, so that the check can go by the new frequency.
        m_environment.preferences->setValue(QLatin1String(AutoBackup::frequencyKey), value.toString());
        runCheck();
    });

    auto *folderRow = new QWidget;
    auto *row = new QHBoxLayout(folderRow);
    row->setContentsMargins(0, 0, 0, 0);
    // Created empty, like the labels below; showAutomaticState at the end of this method fills
    // them all.
    m_folder = pathField(QString());
    m_folder->setAccessibleName(tr("Folder"));
    row->addWidget(m_folder, 1);
    auto *choose = new KelvoButton(tr("Choose…"), KelvoButtonKind::Secondary, KelvoControlSize::Small);
    connect(choose, &QAbstractButton::clicked, this, &BackupSettings::chooseAutoFolder);
    row->addWidget(choose);
    automatic->addControlRow(tr("Folder"), folderRow);

    m_last = automatic->addValueRow(tr("Last automatic backup"), QString());
    m_autoError = captionText(QString(), KelvoColor::error());
    automatic->addRow(m_autoError);
    m_autoLeftOut = captionText(QString(), KelvoColor::warning());
    automatic->addRow(m_autoLeftOut);
    auto *show = new KelvoButton(tr("Show Folder in Files"), KelvoButtonKind::Secondary, KelvoControlSize::Small);
    connect(show, &QAbstractButton::clicked, this, [this] {
        const QString folder = autoFolder();
        // Shown even when it could not be made: the file manager says what it finds.
        [[maybe_unused]] const auto made = Folders::create(folder, FolderAccess::ownerOnly);
        FileReveal::reveal(folder);
    });
    automatic->addRow(show);
    automatic->setFooter(tr("Checked when Kelvo AI opens and every hour while it runs. The %1 most recent automatic "
                            "backups are kept; older ones go to the Trash. Pick a synced cloud folder or one on an "
                            "external disk to keep a copy off this computer.")
                             .arg(AutoBackup::keptBackups));
    showAutomaticState();
}

void BackupSettings::buildManual(SettingsForm *form)
{
    SettingsBlock *backUp = form->addBlock(tr("Back up"));
    m_backUp = new KelvoButton(tr("Back Up Now…"), KelvoButtonKind::Secondary, KelvoControlSize::Small);
    connect(m_backUp, &QAbstractButton::clicked, this, &BackupSettings::backUp);
    m_backingUp = copyLine(tr("Backing up the memory…"));
    backUp->addRow(buttonRow(m_backUp, m_backingUp));
    backUp->setFooter(tr("Creates a .kelvobackup folder with the memory (projects, memories, versions, sessions, "
                         "saved prompts), the account list and the dashboard layouts. Claude's own data (sign-ins, "
                         "conversations) isn't included."));

    SettingsBlock *restore = form->addBlock(tr("Restore"));
    m_restore = new KelvoButton(tr("Restore…"), KelvoButtonKind::Secondary, KelvoControlSize::Small);
    connect(m_restore, &QAbstractButton::clicked, this, &BackupSettings::chooseRestore);
    m_restoring = copyLine(tr("Restoring the memory…"));
    restore->addRow(buttonRow(m_restore, m_restoring));
    restore->setFooter(tr("Replaces the memory with the backup's; the current memory is saved first in %1. “Restore "
                          "Everything” also adds back accounts missing from the list (existing ones aren't touched) "
                          "and the dashboard layouts.")
                           .arg(AppPaths::abbreviatingHome(m_seams.safetyFolder)));
}

// Derives everything from the copier's current copy. During a backup, for example, both buttons
// are off and only the backup line shows. With no copy the empty optional equals neither kind, so
// both lines hide, and the buttons are on if the hub has an open store.
void BackupSettings::showCopyState()
{
    KelvoHub *kelvo = m_environment.kelvo;
    const std::optional<StoreCopier::Kind> copy = kelvo ? kelvo->copier()->current() : std::nullopt;
    // One copy at a time: another one waits for the first, so none is offered meanwhile.
    const bool offered = kelvo && kelvo->store() && !copy;
    keepFocusThroughCopy(offered);
    // Said beside the button of its kind, an automatic backup's too.
    m_backingUp->parentWidget()->setVisible(copy == StoreCopier::Kind::backup);
    m_restoring->parentWidget()->setVisible(copy == StoreCopier::Kind::restore);
}

void BackupSettings::keepFocusThroughCopy(bool offered)
{
    // The window's focus widget, not the application's: a copy begins as the folder chooser
    // closes, before the window is active again.
    QWidget *focused = window()->focusWidget();
    // Has to be read before the buttons are disabled, because disabling the focused one moves the
    // focus at once.
    const bool buttonFocused = focused == m_backUp || focused == m_restore;
    m_backUp->setEnabled(offered);
    m_restore->setEnabled(offered);
    // Turned off, the button hands the keyboard focus on to the next control; the focus comes
    // back to it once the copy is over, unless the user has moved it meanwhile.
    if (!offered && buttonFocused) {
        // Keeps both the button and the widget that received the focus. A further call during the
        // same copy finds neither button focused, so it leaves this record alone.
        m_focusBeforeCopy = {focused, window()->focusWidget()};
    } else if (offered && m_focusBeforeCopy.button) {
        // If the focus is no longer where it was handed, the user has moved it, and taking it back
        // would interrupt them. The record is cleared either way, so it cannot affect a later
        // copy.
        if (window()->focusWidget() == m_focusBeforeCopy.handedTo)
            m_focusBeforeCopy.button->setFocus(Qt::OtherFocusReason);
        m_focusBeforeCopy = {};
    }
}

// Returns the line of the running copy, or null when there is none. It tests isHidden rather than
// isVisible, so the answer is right even while the section itself is not on screen.
KelvoLabel *BackupSettings::copyState() const
{
    for (KelvoLabel *line : {m_backingUp, m_restoring}) {
        if (!line->parentWidget()->isHidden())
            return line;
    }
    return nullptr;
}

// Rereads everything, so it can be called at any time once the rows exist. The error and left-out
// texts are set even when empty; hiding their rows is what keeps a sentence with a blank in it
// from showing.
void BackupSettings::showAutomaticState()
{
    m_folder->setPath(AppPaths::abbreviatingHome(autoFolder()));
    const std::optional<QDateTime> last = m_status->lastBackup();
    m_last->setText(last ? KelvoFormat::dayTime(last->toLocalTime()) : tr("Never"));
    const QString error = m_status->lastError();
    m_autoError->setText(tr("Last attempt failed: %1").arg(error));
    m_autoError->setVisible(!error.isEmpty());
    const QString leftOut = preference(AutoBackup::leftOutKey);
    m_autoLeftOut->setText(tr("Left out of the last backup, as unreadable: %1. The memory is in it.").arg(leftOut));
    m_autoLeftOut->setVisible(!leftOut.isEmpty());
}

// The refresh is called directly as well as through the status signal: without actions no check
// runs, yet a newly chosen folder must still appear.
void BackupSettings::runCheck()
{
    if (m_environment.actions)
        m_environment.actions->runAutoBackup();
    showAutomaticState();
}

void BackupSettings::chooseAutoFolder()
{
    const std::optional<QString> folder =
        m_seams.chooseFolder({tr("Automatic Backups Folder"), tr("Use This Folder"), autoFolder()});
    if (!folder)
        return;
    // Reached only after a choice, so cancelling keeps the earlier folder. The full path is
    // stored, and the check then runs against it.
    m_environment.preferences->setValue(QLatin1String(AutoBackup::folderKey), *folder);
    runCheck();
}

void BackupSettings::backUp()
{
    const std::optional<QString> folder = m_seams.chooseFolder({tr("Back Up"), tr("Back Up Here"), documentsFolder()});
    if (!folder)
        return;
    // The buttons are not touched here: showCopyState handles them when the copier reports a
    // change.
    showOutcome(m_actions.backUp(*folder));
}

// Nothing is replaced until the manifest has been read and the user has confirmed; each earlier
// exit leaves the memory as it was.
void BackupSettings::chooseRestore()
{
    const std::optional<QString> folder = m_seams.chooseFolder({tr("Restore"), tr("Restore"), documentsFolder()});
    if (!folder)
        return;
    KelvoBackup::Manifest manifest;
    // The manifest supplies the date and counts for the question, and a folder whose manifest
    // cannot be read is turned away here with its error.
    try {
        manifest = KelvoBackup::manifest(*folder);
    } catch (const std::exception &error) {
        showMessage({.text = errorText(error), .isError = true});
        return;
    }
    // The four values go into a single arg call, which substitutes them in one pass, so a percent
    // sign followed by a digit in one value is not taken for a placeholder.
    const QString question =
        tr("From %1: %2, %3, %4. The current memory is replaced (a copy is kept). "
           "“Everything” also brings back missing accounts and the dashboard layouts.")
            .arg(KelvoFormat::dayTime(manifest.createdAt),
                 KelvoFormat::counted(manifest.projects, tr("%1 project"), tr("%1 projects")),
                 KelvoFormat::counted(manifest.memories, tr("%1 memory"), tr("%1 memories")),
                 KelvoFormat::counted(manifest.sessions, tr("%1 session"), tr("%1 sessions")));
    const RestoreChoice choice = m_seams.confirmRestore(question, BackupActions::offersEverything(manifest));
    if (choice == RestoreChoice::cancel)
        return;
    showOutcome(m_actions.restore(*folder, choice == RestoreChoice::everything ? BackupActions::RestoreScope::everything
                                                                               : BackupActions::RestoreScope::memory));
}

void BackupSettings::showOutcome(const QFuture<BackupActions::Outcome> &done)
{
    // The line of an earlier copy would pass for this one's outcome while it runs.
    m_message->setVisible(false);
    whenFinished(this, done, [this](QFuture<BackupActions::Outcome> finished) {
        // A cancelled future may hold no result, and result() must not be called on one, so both
        // cases end here with the message still hidden.
        if (finished.isCanceled() || finished.resultCount() == 0)
            return;
        const BackupActions::Outcome outcome = finished.result();
        // An empty text means there is nothing to report, and then no folder is opened either.
        if (outcome.text.isEmpty())
            return;
        showMessage(outcome);
        // Also when a side file was left out: the backup is there, with the memory.
        if (!outcome.folder.isEmpty())
            FileReveal::reveal(outcome.folder);
    });
}

void BackupSettings::showMessage(const BackupActions::Outcome &outcome)
{
    m_message->setText(outcome.text);
    // The property is the message's stored state, and must be set before colourMessage reads it.
    m_message->setProperty("isError", outcome.isError);
    colourMessage();
    m_message->setVisible(true);
    // The line lies below the last block, often out of sight.
    m_form->bringIntoView(m_message);
}

// Takes the state from the property rather than from an outcome, so it can run again when the
// appearance changes. Before the first message the property is unset and reads as false, which
// gives the secondary colour.
void BackupSettings::colourMessage()
{
    const bool isError = m_message->property("isError").toBool();
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, isError ? KelvoColor::error().color() : KelvoColor::textSecondary().color());
    m_message->setPalette(palette);
}
