#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>

class KelvoLabel;

// The MCP Servers section: the memory server this installation registers, and its
// registration state in each Claude client configuration, computed again at each showing.
class MCPSettings : public QWidget
{
    Q_OBJECT

public:
    using ServerLocator = std::function<std::optional<QString>()>;

    explicit MCPSettings(const AppEnvironment &environment, QWidget *parent = nullptr);
    // `server` finds the memory server's executable.
    MCPSettings(const AppEnvironment &environment, ServerLocator server, QWidget *parent = nullptr);

private:
    void showStates();

    AppEnvironment m_environment;
    // The value label of each target, by target id.
    QMap<QString, KelvoLabel *> m_states;
};
