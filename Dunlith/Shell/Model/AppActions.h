#pragma once

// What the application does when a page or the settings window asks: bring up one of its
// two windows, run one automatic-backup check now (after a change of the backup frequency
// or folder), or quit through the normal quit sequence. The application implements it.
class AppActions
{
public:
    virtual ~AppActions() = default;

    virtual void openMainWindow() = 0;
    virtual void openSettings() = 0;
    virtual void runAutoBackup() = 0;
    virtual void requestQuit() = 0;
};
