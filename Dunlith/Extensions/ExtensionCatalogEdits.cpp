// ExtensionCatalog: the guarded edits of Claude's JSON configuration files.
#include "Extensions/ExtensionCatalog.h"

#include "Extensions/ConfigJson.h"
#include "KelvoCore/KelvoStoreError.h"
#include "Platform/AtomicFile.h"
#include "Platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

QString settingsFile(const CodeScope &scope) { return scope.configDirectory + QStringLiteral("/settings.json"); }

// The previous bytes beside the file, readable by no one the file itself does not let read
// (settings.json holds keys under `env`).
void writeBackup(const QString &path, const QByteArray &bytes)
{
    const QString backup = path + ExtensionCatalog::backupSuffix;
    QFile::remove(backup);
    if (QFileInfo(backup).exists() || QFileInfo(backup).isSymLink())
        throw KelvoError(ExtensionCatalog::tr("Couldn't replace the backup copy %1.").arg(backup));
    const QFileDevice::Permissions mode = QFileInfo(path).permissions();
    if (const auto written = AtomicFile::write(backup, bytes, mode); !written)
        throw KelvoError(backup + QStringLiteral(": ") + written.error().description());
}

} // namespace

void ExtensionCatalog::editJSON(const QString &path, const std::function<void(QJsonObject &)> &edit)
{
    QJsonObject object;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        std::optional<QJsonObject> parsed;
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            if (file.error() == QFileDevice::NoError)
                parsed = ConfigJson::parseObject(bytes);
        }
        if (!parsed) {
            throw KelvoStoreError::invalid(
                tr("%1 isn't valid JSON, so Kelvo AI left it untouched. Fix it, then try again.")
                    .arg(QFileInfo(path).fileName()));
        }
        object = *parsed;
        writeBackup(path, bytes);
    }
    edit(object);
    // QJsonObject keeps its keys sorted and never escapes "/".
    const QByteArray serialised = QJsonDocument(object).toJson(QJsonDocument::Indented);
    if (const auto created = Folders::create(QFileInfo(path).absolutePath()); !created)
        throw created.error();
    if (const auto written = AtomicFile::write(path, serialised); !written)
        throw KelvoError(path + QStringLiteral(": ") + written.error().description());
}

void ExtensionCatalog::setPlugin(const QString &pluginKey, PluginState state, const CodeScope &scope)
{
    editJSON(settingsFile(scope), [&](QJsonObject &settings) {
        const QString key = QStringLiteral("enabledPlugins");
        QJsonObject plugins = settings.value(key).toObject();
        plugins.insert(pluginKey, state == PluginState::enabled);
        settings.insert(key, plugins);
    });
}

void ExtensionCatalog::setHooksDisabled(HooksState state, const CodeScope &scope)
{
    editJSON(settingsFile(scope), [&](QJsonObject &settings) {
        const QString key = QStringLiteral("disableAllHooks");
        if (state == HooksState::disabled)
            settings.insert(key, true);
        else
            settings.remove(key);
    });
}

void ExtensionCatalog::removeDesktopServer(const QString &name, const QString &configFile)
{
    editJSON(configFile, [&](QJsonObject &config) {
        const QString key = QStringLiteral("mcpServers");
        QJsonObject servers = config.value(key).toObject();
        servers.remove(name);
        config.insert(key, servers);
    });
}
