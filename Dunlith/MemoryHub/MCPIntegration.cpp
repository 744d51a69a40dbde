#include "MemoryHub/MCPIntegration.h"

#include "Platform/AppPaths.h"
#include "Platform/AtomicFile.h"
#include "Platform/Folders.h"
#include "Base/KelvoError.h"
#include "KelvoCore/KelvoStoreError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString mcpServersKey = QStringLiteral("mcpServers");

std::optional<QJsonObject> parseObject(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

const QString MCPIntegration::serverName = QStringLiteral("kelvo-ai");

QString MCPIntegration::State::title() const
{
    switch (kind) {
    case Kind::outdated:
        return QCoreApplication::translate("MCPIntegration", "Needs repair");
    case Kind::unavailable:
        return text;
    case Kind::installed:
        return QCoreApplication::translate("MCPIntegration", "Connected");
    case Kind::notInstalled:
        break;
    }
    return QCoreApplication::translate("MCPIntegration", "Not connected");
}

QString MCPIntegration::mainDesktopConfig()
{
    return AppPaths::claudeDesktopConfigFolder() + QStringLiteral("/claude_desktop_config.json");
}

QJsonObject MCPIntegration::readDesktopConfig(const QString &configFile)
{
    QFile file(configFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseObject(file.readAll()).value_or(QJsonObject());
}

MCPIntegration::State MCPIntegration::desktopState(const QString &configFile,
                                                   const std::optional<QString> &executable)
{
    if (!executable)
        return State::unavailable(QCoreApplication::translate("MCPIntegration", "kelvo-mcp missing from the app"));
    const QJsonValue servers = readDesktopConfig(configFile).value(mcpServersKey);
    const QJsonValue entry = servers.toObject().value(serverName);
    if (!servers.isObject() || !entry.isObject())
        return State::notInstalled();
    const QString command = entry.toObject().value(QStringLiteral("command")).toString();
    return command == *executable ? State::installed() : State::outdated(command);
}

void MCPIntegration::installDesktop(const QString &configFile, const QString &executable)
{
    QJsonObject config;
    if (QFileInfo::exists(configFile)) {
        QFile file(configFile);
        std::optional<QJsonObject> parsed;
        if (file.open(QIODevice::ReadOnly))
            parsed = parseObject(file.readAll());
        if (!parsed)
            throw KelvoStoreError::invalid(
                QFileInfo(configFile).fileName()
                + QCoreApplication::translate("MCPIntegration",
                                              " isn't valid JSON, so Kelvo AI left it untouched. "
                                              "Fix it, then try again."));
        config = *parsed;
    }
    QJsonObject servers = config.value(mcpServersKey).toObject();
    servers.insert(serverName, QJsonObject {{QStringLiteral("command"), executable},
                                            {QStringLiteral("args"), QJsonArray()}});
    config.insert(mcpServersKey, servers);
    writeJSON(config, configFile);
}

void MCPIntegration::uninstallDesktop(const QString &configFile)
{
    QJsonObject config = readDesktopConfig(configFile);
    const QJsonValue servers = config.value(mcpServersKey);
    if (!servers.isObject() || !servers.toObject().contains(serverName))
        return;
    QJsonObject remaining = servers.toObject();
    remaining.remove(serverName);
    config.insert(mcpServersKey, remaining);
    writeJSON(config, configFile);
}

void MCPIntegration::writeJSON(const QJsonObject &object, const QString &path)
{
    if (auto created = Folders::create(QFileInfo(path).absolutePath()); !created)
        throw created.error();
    // QJsonObject keeps its keys sorted and never escapes "/".
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    if (auto written = AtomicFile::write(path, bytes); !written)
        throw KelvoError(path + QStringLiteral(": ") + written.error().description());
}
