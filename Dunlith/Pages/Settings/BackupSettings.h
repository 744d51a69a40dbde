#pragma once

#include "Settings/BackupActions.h"
#include "Shell/Model/AppEnvironment.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AutoBackupStatus;
class KelvoButton;
class KelvoLabel;
class KelvoSelect;
class QLabel;
class PathField;
class SettingsForm;

// The Backup & Restore section: the automatic backups' frequency and folder (a change runs
// one check at once), a backup by hand into a chosen folder, and restoring a backup folder
// after a safety copy of the current memory. The last automatic backup's time and error
// follow the checks while the section is open. While a copy of the memory runs (by hand or
// automatic) a spinner and a line beside its button say so and the backup and restore buttons
// are off. The last action's outcome shows in one line that can be selected, red when it
// failed, scrolled into view when it appears.
class BackupSettings : public QWidget
{
    Q_OBJECT

public:
    struct FolderRequest
    {
        QString title;
        QString confirm;
        // Where the chooser opens unless a folder was chosen earlier in this run; empty: the
        // home folder.
        QString start {};
    };
    // The chosen folder; none when the user cancelled.
    using FolderChooser = std::function<std::optional<QString>(const FolderRequest &)>;
    enum class RestoreChoice { cancel, memory, everything };
    // Asks before a restore; "Restore Everything" is offered only when `offerEverything`.
    using RestoreDialog = std::function<RestoreChoice(const QString &message, bool offerEverything)>;

    struct Seams
    {
        FolderChooser chooseFolder {};
        RestoreDialog confirmRestore {};
        QString safetyFolder = BackupActions::defaultSafetyFolder();
        BackupActions::Clock clock {};
    };

    explicit BackupSettings(const AppEnvironment &environment, QWidget *parent = nullptr);
    BackupSettings(const AppEnvironment &environment, Seams seams, QWidget *parent = nullptr);

    KelvoSelect *frequencyPicker() const { return m_frequency; }
    PathField *folderPath() const { return m_folder; }
    KelvoLabel *lastBackup() const { return m_last; }
    KelvoLabel *autoError() const { return m_autoError; }
    KelvoLabel *autoLeftOut() const { return m_autoLeftOut; }
    KelvoButton *backUpButton() const { return m_backUp; }
    KelvoButton *restoreButton() const { return m_restore; }
    // "Backing up the memory…" or "Restoring the memory…" beside its button while that copy
    // runs; null while none does.
    KelvoLabel *copyState() const;
    // The outcome of the last action; hidden until there is one.
    QLabel *message() const { return m_message; }

    // The folder of the automatic backups: the chosen one, else the default.
    QString autoFolder() const;

    void chooseAutoFolder();
    void backUp();
    void chooseRestore();

private:
    QString preference(const char *key) const;
    void buildAutomatic(SettingsForm *form);
    void buildManual(SettingsForm *form);
    void showAutomaticState();
    void runCheck();
    void showCopyState();
    void keepFocusThroughCopy(bool offered);
    void showOutcome(const QFuture<BackupActions::Outcome> &done);
    void showMessage(const BackupActions::Outcome &outcome);
    void colourMessage();

    AppEnvironment m_environment;
    Seams m_seams;
    SettingsForm *m_form = nullptr;
    BackupActions m_actions;
    // The environment's, or one of the section's own without it.
    AutoBackupStatus *m_status;
    KelvoSelect *m_frequency = nullptr;
    PathField *m_folder = nullptr;
    KelvoLabel *m_last = nullptr;
    KelvoLabel *m_autoError = nullptr;
    KelvoLabel *m_autoLeftOut = nullptr;
    KelvoButton *m_backUp = nullptr;
    KelvoButton *m_restore = nullptr;
    KelvoLabel *m_backingUp = nullptr;
    KelvoLabel *m_restoring = nullptr;
    QLabel *m_message = nullptr;
    // The button that had the keyboard focus when a copy turned it off, and the control Qt
    // handed the focus on to.
    struct FocusBeforeCopy
    {
        QPointer<QWidget> button;
        QPointer<QWidget> handedTo;
    } m_focusBeforeCopy;
};
