#include "ClaudeDesktop/ClaudeApp.h"

#include "Platform/ChildProcess.h"
#include "ClaudeDesktop/ClaudeAppError.h"
#include "Platform/AppPaths.h"
#include "Platform/DesktopEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr auto xdgMimeTimeLimit = 30s;

// QFileInfo follows symbolic links, so a link to the program passes. isFile() is needed because a
// directory usually has its execute bit set as well.
bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// readlink writes no terminating zero, so the returned length alone marks the end of the text. A
// failure (-1) becomes an empty string, which the caller's comparison with the real path then
// rejects.
QString readLink(const QString &path)
{
    char buffer[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return length > 0 ? QFile::decodeName(QByteArray(buffer, int(length))) : QString();
}

// The arguments stay with the instance, so that callers sort processes by data folder using the
// same reading that ruled out the helpers.
struct ClaudeProcess
{
    ClaudeInstance instance;
    QStringList arguments;
};

// The running processes of the installed executable that belong to this user, without
// Chromium's helpers, oldest first (the order in which instances are considered).
QList<ClaudeProcess> claudeProcesses()
{
    const auto executable = ClaudeApp::executable();
    if (!executable)
        return {};
    // /proc/<pid>/exe shows the path with all links resolved, so the installed path must be
    // resolved too before the two can be equal.
    const QString target = QFileInfo(*executable).canonicalFilePath();
    // A process whose executable was replaced by an update shows the old path so marked.
    const QString replacedTarget = target + QStringLiteral(" (deleted)");
    const uint user = ::getuid();

    QList<ClaudeProcess> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        // The listing also holds names such as "self" and "sys", which fail the conversion and are
        // skipped.
        const pid_t pid = pid_t(entry.toInt(&numeric));
        if (!numeric || pid <= 0)
            continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        if (QFileInfo(folder).ownerId() != user)
            continue;
        const QString exe = readLink(folder + QStringLiteral("/exe"));
        if (exe != target && exe != replacedTarget)
            continue;
        // Drops zombies and processes that ended since the folder was listed; for the latter
        // fromPid() finds no stat file, and the instance reports itself terminated.
        const ClaudeInstance instance = ClaudeInstance::fromPid(pid);
        if (instance.isTerminated())
            continue;
        const auto arguments = ClaudeApp::arguments(pid);
        if (!arguments || ClaudeApp::isHelperProcess(*arguments))
            continue;
        found.append({instance, *arguments});
    }
    // The directory listing is sorted as text, which puts 10000 before 999, so the age has to come
    // from the start ticks. The pid settles ties between processes started in the same tick.
    // runningInstances() and defaultInstance() both rely on this order.
    std::sort(found.begin(), found.end(), [](const ClaudeProcess &a, const ClaudeProcess &b) {
        return std::pair(a.instance.startTicks(), a.instance.pid())
               < std::pair(b.instance.startTicks(), b.instance.pid());
    });
    return found;
}

// Starts a program that outlives this one. Its three standard streams go to the null device, so it
// neither reads from nor writes to this program's terminal or pipes. `pid` is meaningful only when
// the result is true.
bool startDetached(const QString &program, const QStringList &arguments, qint64 *pid, QString *error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached(pid))
        return true;
    if (error)
        *error = process.errorString();
    return false;
}

std::optional<QString> versionIn(const QByteArray &packageJson)
{
    // Text that isn't valid JSON parses to an empty document, so it ends in the same "nothing" as
    // a missing version.
    const QJsonValue value = QJsonDocument::fromJson(packageJson).object().value(QLatin1String("version"));
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// package.json out of an Electron archive: a little-endian size pair, a JSON header
// naming each file's size and offset, then the files' bytes.
std::optional<QByteArray> packageJsonFromArchive(const QString &archivePath)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray prefix = file.read(16);
    if (prefix.size() < 16)
        return std::nullopt;
    // Of the 16 bytes, those at 4 to 7 give the header's size and those at 12 to 15 the length of
    // its JSON text, which begins right after them, where the file position now stands.
    const quint32 headerSize = qFromLittleEndian<quint32>(prefix.constData() + 4);
    const quint32 jsonLength = qFromLittleEndian<quint32>(prefix.constData() + 12);
    // Checked before the read below, because the length comes from the file: it caps the JSON at
    // 256 MiB.
    if (jsonLength == 0 || jsonLength > headerSize || headerSize > (1u << 28))
        return std::nullopt;
    const QJsonObject entry = QJsonDocument::fromJson(file.read(jsonLength))
                                  .object().value(QLatin1String("files")).toObject()
                                  .value(QLatin1String("package.json")).toObject();
    // An unpacked file lies in the folder beside the archive and has no bytes inside it, so this
    // has to be settled before an offset is looked for.
    if (entry.value(QLatin1String("unpacked")).toBool()) {
        QFile unpacked(archivePath + QStringLiteral(".unpacked/package.json"));
        if (!unpacked.open(QIODevice::ReadOnly))
            return std::nullopt;
        return unpacked.read(1 << 20);
    }
    bool ok = false;
    // The offset is stored as a decimal string, the size as a number. When the archive has no
    // package.json the entry is an empty object, the conversion fails and the function gives
    // nothing.
    const qint64 offset = entry.value(QLatin1String("offset")).toString().toLongLong(&ok);
    const qint64 size = entry.value(QLatin1String("size")).toInteger(-1);
    if (!ok || offset < 0 || size < 0 || size > (1 << 20))
        return std::nullopt;
    // Offsets count from the end of the header, which itself starts after the first 8 bytes: a
    // header size of 1000 and an offset of 50 lead to byte 1058.
    if (!file.seek(8 + qint64(headerSize) + offset))
        return std::nullopt;
    return file.read(size);
}

// The program an Exec line starts: its first word, double quotes removed.
QString execProgram(const QString &exec)
{
    const QString line = exec.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        return close > 0 ? line.mid(1, close - 1) : QString();
    }
    return line.section(QLatin1Char(' '), 0, 0);
}

std::optional<QString> desktopEntryValue(const QString &path, QStringView key)
{
    const auto entry = DesktopEntry::read(path);
    return entry ? DesktopEntry::value(*entry, key) : std::nullopt;
}

} // namespace

QStringList ClaudeApp::candidates()
{
    const QString override = qEnvironmentVariable(overrideVariable);
    if (!override.isEmpty())
        return {override};
    return {AppPaths::home() + QStringLiteral("/.local/bin/claude-desktop"),
            QStringLiteral("/usr/local/bin/claude-desktop"), QStringLiteral("/usr/bin/claude-desktop")};
}

std::optional<QString> ClaudeApp::executable()
{
    // With the override set it is the only candidate, so an override that names no executable file
    // means "not installed" even when a fixed place has one.
    for (const QString &candidate : candidates()) {
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> ClaudeApp::version()
{
    const auto path = executable();
    if (!path)
        return std::nullopt;
    // The resources lie beside the real file, not beside a link to it: if /usr/bin/claude-desktop
    // links to /opt/claude/claude-desktop, this is /opt/claude/resources.
    const QString resources = QFileInfo(QFileInfo(*path).canonicalFilePath()).absolutePath()
                              + QStringLiteral("/resources");
    // The unpacked folder takes precedence. Once its package.json opens, its answer is final, and
    // the archive isn't consulted even if no version is found there.
    QFile unpacked(resources + QStringLiteral("/app/package.json"));
    if (unpacked.open(QIODevice::ReadOnly))
        return versionIn(unpacked.read(1 << 20));
    if (const auto packageJson = packageJsonFromArchive(resources + QStringLiteral("/app.asar")))
        return versionIn(*packageJson);
    return std::nullopt;
}

ClaudeInstance ClaudeApp::launch(const QString &userDataDirectory)
{
    return start({QLatin1String(dataFolderOption) + userDataDirectory});
}

ClaudeInstance ClaudeApp::start(const QStringList &arguments)
{
    const auto program = executable();
    if (!program)
        throw ClaudeAppError::notInstalled();
    qint64 pid = 0;
    QString error;
    if (!startDetached(*program, arguments, &pid, &error))
        throw ClaudeAppError(ClaudeAppError::Kind::launchFailed, error);
    // A process that has already quit by now still yields an instance, one that reports itself
    // terminated, and not an exception.
    return ClaudeInstance::fromPid(pid_t(pid));
}

ClaudeInstance ClaudeApp::startAgain(const ClaudeInstance &instance, const QStringList &extraArguments)
{
    // The arguments are read first and the instance is checked afterwards. If it is still running
    // then, the pid can't have passed to another process in between, so the arguments are its own.
    const auto args = arguments(instance.pid());
    if (!args || instance.isTerminated())
        throw ClaudeAppError(ClaudeAppError::Kind::launchFailed,
                             QCoreApplication::translate("ClaudeAppError", "That Claude Desktop instance has quit."));
    // Only the data folder is carried over; other arguments of the running instance are dropped.
    // For an instance without the option, `extraArguments` are all that is passed.
    QStringList again;
    if (const auto folder = userDataDirectory(*args))
        again.append(QLatin1String(dataFolderOption) + *folder);
    again.append(extraArguments);
    return start(again);
}

bool ClaudeApp::activate(const ClaudeInstance &instance, const QStringList &extraArguments)
{
    try {
        startAgain(instance, extraArguments);
        return true;
    } catch (const ClaudeAppError &) {
        return false;
    }
}

QList<ClaudeInstance> ClaudeApp::instances()
{
    QList<ClaudeInstance> all;
    for (const ClaudeProcess &process : claudeProcesses())
        all.append(process.instance);
    return all;
}

QMap<QString, ClaudeInstance> ClaudeApp::runningInstances()
{
    QMap<QString, ClaudeInstance> instances;
    for (const ClaudeProcess &process : claudeProcesses()) {
        // The scan runs oldest first and insert() replaces an existing key, which is how the later
        // of two instances on one folder wins.
        if (const auto folder = userDataDirectory(process.arguments))
            instances.insert(dataFolderKey(*folder), process.instance);
    }
    return instances;
}

std::optional<ClaudeInstance> ClaudeApp::defaultInstance()
{
    for (const ClaudeProcess &process : claudeProcesses()) {
        if (!userDataDirectory(process.arguments))
            return process.instance;
    }
    return std::nullopt;
}

std::optional<QString> ClaudeApp::currentURLHandler()
{
    const auto result = ChildProcess::run(QStringLiteral("xdg-mime"),
                                          {QStringLiteral("query"), QStringLiteral("default"),
                                           QLatin1String(schemeMimeType)},
                                          xdgMimeTimeLimit);
    // The tool ends its answer with a line break, which must not become part of the id. It may
    // also succeed with no output when no handler is set, hence the check for an empty text.
    const QString handler = QString::fromUtf8(result.out).trimmed();
    if (result.outcome != ChildProcess::Result::Outcome::finished || result.status != 0
        || handler.isEmpty())
        return std::nullopt;
    return handler;
}

void ClaudeApp::setURLHandler(const QString &desktopEntryId)
{
    // The id becomes a line of the user's mimeapps.list: a path or a line break in it
    // would write something else there.
    if (!desktopEntryId.endsWith(QLatin1String(".desktop")) || desktopEntryId.contains(QLatin1Char('/'))
        || desktopEntryId.contains(QLatin1Char('\n')) || desktopEntryId.contains(QLatin1Char('\r')))
        throw ClaudeAppError(ClaudeAppError::Kind::handlerFailed,
                             QCoreApplication::translate("ClaudeAppError", "“%1” is not the name of a desktop entry.").arg(desktopEntryId));
    const auto result = ChildProcess::run(QStringLiteral("xdg-mime"),
                                          {QStringLiteral("default"), desktopEntryId,
                                           QLatin1String(schemeMimeType)},
                                          xdgMimeTimeLimit);
    using Outcome = ChildProcess::Result::Outcome;
    // Holds the most specific explanation available. It stays empty when xdg-mime failed without
    // writing to its error output, and the exception then names the exit status instead.
    QString error;
    if (result.outcome == Outcome::failedToStart)
        error = QCoreApplication::translate("ClaudeAppError", "xdg-mime couldn't be started: ") + result.startError;
    else if (result.outcome == Outcome::timedOut)
        error = QCoreApplication::translate("ClaudeAppError", "xdg-mime didn't finish.");
    else if (result.status != 0)
        error = QString::fromUtf8(result.err).trimmed();
    if (result.outcome != Outcome::finished || result.status != 0)
        throw ClaudeAppError(ClaudeAppError::Kind::handlerFailed,
                             error.isEmpty() ? QCoreApplication::translate("ClaudeAppError", "xdg-mime failed with status %1.").arg(result.status)
                                             : error);
}

std::optional<QString> ClaudeApp::desktopEntryId()
{
    const auto program = executable();
    if (!program)
        return std::nullopt;
    const QString target = QFileInfo(*program).canonicalFilePath();
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString &folder : folders) {
        // Sorting by name makes the choice repeatable when several entries in one folder start the
        // same executable.
        const QStringList names = QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QString &name : names) {
            const auto exec = desktopEntryValue(folder + QLatin1Char('/') + name, u"Exec");
            if (!exec)
                continue;
            QString started = execProgram(*exec);
            // An Exec line may give a bare program name, which is looked up on the PATH. A name
            // not found there becomes empty and the entry is passed over.
            if (!started.isEmpty() && !QDir::isAbsolutePath(started))
                started = QStandardPaths::findExecutable(started);
            if (!started.isEmpty() && QFileInfo(started).canonicalFilePath() == target)
                return name;
        }
    }
    return std::nullopt;
}

bool ClaudeApp::requestAutomationPermission(pid_t) { return true; }

std::optional<QStringList> ClaudeApp::arguments(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseProcArgs(file.readAll());
}

std::optional<QString> ClaudeApp::userDataDirectory(const QStringList &arguments)
{
    const QLatin1String option(dataFolderOption);
    // Starts at 1 because argument 0 is the program itself. Only the form joined by "=" is
    // recognised, and an option with nothing after it gives an empty string, which still counts as
    // having the option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith(option))
            return arguments.at(i).mid(option.size());
    }
    return std::nullopt;
}

std::optional<QStringList> ClaudeApp::parseProcArgs(const QByteArray &buffer)
{
    if (buffer.isEmpty())
        return std::nullopt;
    QList<QByteArray> pieces = buffer.split('\0');
    // The zero byte that ends the last argument makes split() add one empty piece. Just that one
    // is removed, so a genuine empty argument survives: "a\0\0" gives "a" and "".
    if (buffer.endsWith('\0'))
        pieces.removeLast();
    QStringList arguments;
    arguments.reserve(pieces.size());
    for (const QByteArray &piece : std::as_const(pieces))
        arguments.append(QString::fromUtf8(piece));
    return arguments;
}

bool ClaudeApp::isHelperProcess(const QStringList &arguments)
{
    // A helper that rewrote its title shows all its arguments as one text.
    return std::any_of(arguments.begin(), arguments.end(), [](const QString &argument) {
        return argument.startsWith(QLatin1String("--type=")) || argument.contains(QLatin1String(" --type="));
    });
}

// Climbs from the full path towards the root until a part exists, resolves that part and puts the
// remainder back. If /home/a/link points to /data and has no "new" in it, /home/a/link/new/x
// becomes /data/new/x. A folder therefore has the same key before and after it is created as a
// plain directory, which lets runningInstances() be searched by it.
QString ClaudeApp::dataFolderKey(const QString &path)
{
    const QString standardised = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    // Resolve the part that exists; the rest of the path stays as written.
    QString existing = standardised;
    QString rest;
    while (true) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        // Cleaning removes the doubled slash that arises when the existing part resolves to "/"
        // itself.
        if (!canonical.isEmpty())
            return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + QLatin1Char('/') + rest);
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        // Not even the topmost folder exists, so there is no link to resolve.
        if (slash <= 0)
            return standardised;
        rest = rest.isEmpty() ? existing.mid(slash + 1) : existing.mid(slash + 1) + QLatin1Char('/') + rest;
        existing = existing.left(slash);
    }
}
