#include "MemoryHub/MCPIntegration.h"

#include "Platform/AppPaths.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileStamp.h"
#include "Platform/RegularFile.h"
#include "Platform/Folders.h"
#include "Base/KelvoError.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <utility>

namespace {

enum class CommandFile { missing, ours, theUsers };

// Larger than any command file; such a file is not ours.
constexpr qint64 largestCommand = 4LL << 20;

// Ours when it carries the marker. A file that exists but cannot be read or is not UTF-8
// is not ours either: it is left alone rather than replaced.
CommandFile classify(const QString &path)
{
    // Never opened unless it is a regular file: a FIFO would block the open.
    const auto bytes = RegularFile::read(path, {.maxBytes = largestCommand, .links = FileLinks::followAnywhere});
    if (!bytes && bytes.error().reason() == FileError::Reason::missing)
        return CommandFile::missing;
    if (!bytes)
        return CommandFile::theUsers;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(*bytes);
    if (decoder.hasError())
        return CommandFile::theUsers;
    return text.contains(MCPIntegration::commandMarker) ? CommandFile::ours : CommandFile::theUsers;
}

// Writes our command file unless the user's own is there. Ours is rewritten as the files
// of the Claude programs are: it keeps its own mode and access list (none when it has none,
// whatever a default of its folder gives new files), and a new one is its owner's alone. A
// file that another program saved meanwhile is looked at again, so that one the user made
// their own in that moment stays.
// A command an earlier version left writable by the group or others loses that: Claude runs
// what it says. The replacement keeps the file's own mode otherwise.
void keepOthersFromWriting(const QString &path)
{
    constexpr QFileDevice::Permissions othersWrite = QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const QFileDevice::Permissions mode = QFile::permissions(path);
    if (mode & othersWrite)
        QFile::setPermissions(path, mode & ~othersWrite);
}

void writeCommand(const QString &path, const QByteArray &text)
{
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::optional<FileStamp> asRead = FileStamp::ofPath(path);
        if (classify(path) == CommandFile::theUsers)
            return;
        const auto replaced = AtomicFile::replace(path, text, asRead);
        if (!replaced)
            throw KelvoError(path + QStringLiteral(": ") + replaced.error().reason.description());
        if (*replaced == AtomicFile::Replaced::replaced) {
            keepOthersFromWriting(path);
            return;
        }
    }
    throw KelvoError(path + QStringLiteral(": ")
                     + QCoreApplication::translate("MCPIntegration",
                                                   "another program kept changing it, so Kelvo AI left it as it is"));
}

QList<std::pair<QString, QString>> commandFiles()
{
    return {{QStringLiteral("setup.md"), MCPIntegration::setupCommand},
            {QStringLiteral("set.md"), MCPIntegration::setCommand}};
}

} // namespace

const QString MCPIntegration::commandMarker = QStringLiteral("<!-- Installed by Kelvo AI. -->");
// Lines end in a line feed, the last one without; the marker is the fifth line.
const QString MCPIntegration::setupCommand = QString::fromUtf8(
R"(---
description: Set up Kelvo AI memory for this project
argument-hint: [project name]
---
<!-- Installed by Kelvo AI. -->
Set up Kelvo AI memory for the project in the current working directory, using the tools of the `kelvo-ai` MCP server.
Project name: $ARGUMENTS (if empty, use the folder name unless the README gives a better one).

1. Call `kelvo_setup_project` with the name and the absolute path of the current working directory.
2. Read the key files (README, manifests, entry points, main folders). Record with `kelvo_remember`: the architecture, the main modules, the technical decisions you can see, known issues and open TODOs. Use reliability "verified" only for what you confirmed in the code; everything else is "inferred". Keep each memory short and specific.
3. Finish with `kelvo_log_session` summarising what you recorded.)");

const QString MCPIntegration::setCommand = QString::fromUtf8(
R"(---
description: Attach this conversation to a Kelvo AI project and load its memory
argument-hint: [project]
---
<!-- Installed by Kelvo AI. -->
Attach this conversation to the Kelvo AI project $ARGUMENTS (if empty: the project whose root path is the current working directory — find it with `kelvo_list_projects`).

1. Call `kelvo_get_context` for it and treat the result as your working knowledge of the project. Don't ask about anything it already answers.
2. While working, record new technical decisions, tasks and known issues with `kelvo_remember`, and update task status with `kelvo_update_task`.
3. At the end, call `kelvo_log_session` with a short summary, the files you changed and the decisions taken.)");


QString MCPIntegration::commandsDirectory(const std::optional<QString> &configDirectory)
{
    return configDirectory.value_or(AppPaths::defaultClaudeCodeFolder()) + QStringLiteral("/commands");
}

void MCPIntegration::writeCommands(const std::optional<QString> &configDirectory)
{
    const QString folder = commandsDirectory(configDirectory);
    if (auto created = Folders::create(folder); !created)
        throw created.error();
    for (const auto &[name, text] : commandFiles()) {
        writeCommand(folder + QLatin1Char('/') + name, text.toUtf8());
    }
}

void MCPIntegration::removeCommands(const std::optional<QString> &configDirectory)
{
    const QString folder = commandsDirectory(configDirectory);
    for (const auto &[name, text] : commandFiles()) {
        const QString path = folder + QLatin1Char('/') + name;
        if (classify(path) != CommandFile::ours)
            continue;
        QFile file(path);
        if (!file.remove())
            throw KelvoError(path + QStringLiteral(": ") + file.errorString());
    }
}
