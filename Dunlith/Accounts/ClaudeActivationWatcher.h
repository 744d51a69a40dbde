#pragma once

#include "ClaudeDesktop/ClaudeInstance.h"
#include "Platform/WindowList.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <sys/types.h>

class ProfileManager;

// Tells the profile manager when a Claude Desktop instance comes to the front and when
// it leaves it, by looking at the process of the active window on every tick (the window
// system sends no such notice to other programs). Where the active window cannot be
// told (Wayland, no display) nothing is reported.
class ClaudeActivationWatcher : public QObject
{
    Q_OBJECT

public:
    ClaudeActivationWatcher(ProfileManager *manager, std::unique_ptr<WindowList> windows,
                            std::chrono::milliseconds interval = std::chrono::seconds(1), QObject *parent = nullptr);
    ~ClaudeActivationWatcher() override;

    // (Re)starts the repeating tick.
    void start();
    // One look at the active window.
    void tick();

private:
    QPointer<ProfileManager> m_manager;
    std::unique_ptr<WindowList> m_windows;
    QTimer m_timer {this}; // a child, so that its looks can be counted from outside
    std::optional<pid_t> m_frontPid;
    bool m_claudeInFront = false;
};
