#pragma once

#include "Extensions/ExtensionActions.h"
#include "Extensions/ExtensionItem.h"
#include "Extensions/ExtensionScopes.h"
#include "Pages/Extensions/ExtensionFileActions.h"

#include <QScrollArea>

#include <functional>

class KelvoButton;
class IconButton;

// Everything the catalogue knows about one extension, and what can be done to it: the
// plugin and hooks switches, showing and opening its file, and asking for its removal.
// Built for one item; the page builds a new pane when the item changes.
class ExtensionDetail : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int paneWidth = 360;

    // `scopes`: the page's scopes, which decide whether the switches are offered.
    // `currentScopes`: asked when a switch is pressed, to find the item's configuration now.
    ExtensionDetail(const ExtensionItem &item, const ExtensionScopes &scopes,
                    std::function<ExtensionScopes()> currentScopes, ExtensionFileActions files,
                    QWidget *parent = nullptr);

    const ExtensionItem &item() const { return m_item; }
    // Null when the pane offers no such button.
    KelvoButton *switchButton() const { return m_switch; }
    KelvoButton *revealButton() const { return m_reveal; }
    KelvoButton *openButton() const { return m_open; }
    KelvoButton *removeButton() const { return m_remove; }
    IconButton *closeButton() const { return m_close; }

signals:
    // A switch ran (on the thread pool; the switch button is held meanwhile: it keeps the
    // keyboard and takes no press); the page shows the outcome and reads the configuration again.
    void changed(const ExtensionActions::Outcome &outcome);
    void removeRequested();
    void closeRequested();

private:
    QWidget *header();
    QWidget *facts();
    QWidget *configuration();
    QWidget *actions(const ExtensionScopes &scopes);
    void runSwitch(const std::function<QFuture<ExtensionActions::Outcome>()> &edit);

    ExtensionItem m_item;
    std::function<ExtensionScopes()> m_currentScopes;
    ExtensionFileActions m_files;
    KelvoButton *m_switch = nullptr;
    KelvoButton *m_reveal = nullptr;
    KelvoButton *m_open = nullptr;
    KelvoButton *m_remove = nullptr;
    IconButton *m_close = nullptr;
};
