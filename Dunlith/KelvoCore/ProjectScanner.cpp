/*
 * Takes a first look at a project folder and turns it into memories. scan() lists the folder's top
 * level once and hands that one listing to three independent helpers, for stacks, folders and
 * README, without touching the store. record() takes the finding, reads the project's existing
 * memories before it writes and compares against them, then writes the overview, the missing
 * modules and, where it applies, the summary. Its writes are separate store calls in that order.
 */
#include "KelvoCore/ProjectScanner.h"

#include "Base/Graphemes.h"
#include "KelvoCore/KelvoStore.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Marker files and the stack each reveals, in the order stacks are reported.
constexpr std::array<std::pair<const char *, const char *>, 15> markers {{
    {"default.project.json", "Roblox (Rojo)"},
    {"wally.toml", "Roblox (Wally packages)"},
    {"aftman.toml", "Roblox toolchain (Aftman)"},
    {"selene.toml", "Luau (Selene)"},
    {"Package.swift", "Swift Package"},
    {"package.json", "Node.js"},
    {"Cargo.toml", "Rust"},
    {"pyproject.toml", "Python"},
    {"requirements.txt", "Python"},
    {"go.mod", "Go"},
    {"Gemfile", "Ruby"},
    {"pom.xml", "Java (Maven)"},
    {"build.gradle", "JVM (Gradle)"},
    {"composer.json", "PHP"},
    {"Dockerfile", "Docker"},
}};

// Names are compared whole and by case: `build` is skipped while `Build` and `build-tools` are
// kept.
const QSet<QString> ignoredDirectories {
    QStringLiteral("node_modules"), QStringLiteral("build"),  QStringLiteral("dist"),
    QStringLiteral("out"),          QStringLiteral("target"), QStringLiteral("DerivedData"),
    QStringLiteral("Packages"),     QStringLiteral("vendor"), QStringLiteral("venv"),
    QStringLiteral(".venv"),
};

constexpr std::array<const char *, 5> disqualifyingPrefixes {"#", "[!", "<", ">", "!["};
constexpr qsizetype readmeExcerptLength = 400;

QStringList detectStacks(const QFileInfoList &entries)
{
    QStringList stacks;
    const auto anyEntry = [&](auto predicate) { return std::any_of(entries.begin(), entries.end(), predicate); };
    for (const auto &[file, stack] : markers) {
        const QString stackName = QString::fromUtf8(stack);
        // Two markers can reveal one stack: with both pyproject.toml and requirements.txt present,
        // the second finds Python listed already and adds nothing.
        if (!stacks.contains(stackName)
            && anyEntry([&](const QFileInfo &e) { return e.fileName() == QLatin1StringView(file); })) {
            stacks.append(stackName);
        }
    }
    if (anyEntry([](const QFileInfo &e) { return e.suffix() == QLatin1StringView("xcodeproj"); }))
        stacks.append(QStringLiteral("Xcode project"));
    if (anyEntry([](const QFileInfo &e) {
            return e.suffix() == QLatin1StringView("rbxl") || e.suffix() == QLatin1StringView("rbxlx");
        })) {
        stacks.append(QStringLiteral("Roblox place file"));
    }
    return stacks;
}

QStringList keptFolders(const QFileInfoList &entries)
{
    QStringList folders;
    for (const QFileInfo &entry : entries) {
        // The entry's own flag: a link to a folder is not a folder of the project.
        if (!entry.isDir() || entry.isSymLink())
            continue;
        const QString name = entry.fileName();
        if (ignoredDirectories.contains(name) || name.endsWith(QLatin1StringView(".xcodeproj"))
            || name.endsWith(QLatin1StringView(".xcassets"))) {
            continue;
        }
        folders.append(name);
    }
    // Compares by UTF-16 code unit, so `Zoo` comes before `app`. record() writes the module
    // memories in this order.
    std::sort(folders.begin(), folders.end());
    return folders;
}

constexpr qint64 readmeReadCap = 64 * 1024;

bool liesInside(const QString &canonicalPath, const QString &canonicalFolder)
{
    // The added slash keeps a sibling out: for `/work/app`, `/work/app/README.md` passes and
    // `/work/app-old/README.md` does not. A folder that cannot be resolved has an empty canonical
    // path, which without the first test would leave `/` as the prefix and match every absolute
    // path.
    return !canonicalFolder.isEmpty() && canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

// The first `cap` bytes of a regular file inside the folder. A link counts only when its
// resolved target is inside the folder; pipes, devices, sockets and anything outside are
// treated as absent. The open never blocks (a pipe without a writer would hang it) and the
// type is checked on the opened descriptor, so a swap after the path check changes nothing.
std::optional<QByteArray> readRegularFileHead(const QFileInfo &entry, const QString &canonicalFolder, qint64 cap)
{
    const QString target = entry.canonicalFilePath();
    if (!liesInside(target, canonicalFolder))
        return std::nullopt;
    // The path is resolved already, so O_NOFOLLOW refuses only a last component that has become a
    // link since.
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        QByteArray buffer(cap, Qt::Uninitialized);
        qint64 filled = 0;
        while (filled < cap) {
            const ssize_t got = ::read(fd, buffer.data() + filled, size_t(cap - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // An error drops what was read so far; the end of the file keeps it, so an empty
                // file gives empty bytes, not nothing.
                filled = got < 0 ? -1 : filled;
                break;
            }
            filled += got;
        }
        if (filled >= 0) {
            buffer.truncate(filled);
            bytes = std::move(buffer);
        }
    }
    ::close(fd);
    return bytes;
}

std::optional<QString> readmeExcerpt(const QFileInfoList &entries, const QString &canonicalFolder)
{
    // Case and ending do not matter, README.md is found as well as readme.txt. Only the first
    // match in name order is tried: if it cannot be read, there is no excerpt.
    const auto readme = std::find_if(entries.begin(), entries.end(), [](const QFileInfo &e) {
        return e.fileName().toLower().startsWith(QLatin1StringView("readme"));
    });
    if (readme == entries.end())
        return std::nullopt;
    const std::optional<QByteArray> bytes = readRegularFileHead(*readme, canonicalFolder, readmeReadCap);
    if (!bytes)
        return std::nullopt;
    // Only the head of a long file is read: a character cut at its end is not an error.
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(*bytes);
    // Bytes that are not UTF-8 anywhere in the head reject the whole README.
    if (decoder.hasError())
        return std::nullopt;
    for (const QString &piece : text.split(QStringLiteral("\n\n"))) {
        const QString paragraph = piece.trimmed();
        // From `# App`, an empty line and `A small tool.`, the first piece is passed over and the
        // second returned. Text directly below a heading, with no empty line between, belongs to
        // the heading's piece and is passed over with it.
        const bool disqualified = std::any_of(
            disqualifyingPrefixes.begin(), disqualifyingPrefixes.end(),
            [&](const char *prefix) { return paragraph.startsWith(QLatin1StringView(prefix)); });
        if (!paragraph.isEmpty() && !disqualified)
            return graphemePrefix(paragraph, readmeExcerptLength);
    }
    return std::nullopt;
}

QString overviewBody(const ProjectScanner::Finding &finding)
{
    QString body = QStringLiteral("Stack (from manifest files): ");
    body += finding.stacks.isEmpty() ? QStringLiteral("Not detected from file names.")
                                     : finding.stacks.join(QStringLiteral(", "));
    body += QLatin1Char('\n');
    if (!finding.folders.isEmpty())
        body += QStringLiteral("Top-level folders: ") + finding.folders.join(QStringLiteral(", ")) + QLatin1Char('\n');
    if (finding.readme)
        body += QStringLiteral("README: ") + *finding.readme;
    return body;
}

} // namespace

ProjectScanner::Finding ProjectScanner::scan(const QString &folder)
{
    // Hidden entries are not listed; an unreadable folder lists nothing.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // The README's resolved path is compared with the folder's, so the folder has to be resolved
    // too: one reached through a link would match nothing otherwise.
    return {
        .stacks = detectStacks(entries),
        .folders = keptFolders(entries),
        .readme = readmeExcerpt(entries, QFileInfo(folder).canonicalFilePath()),
    };
}

QList<KelvoNode> ProjectScanner::record(const Finding &finding, KelvoStore &store,
                                        const KelvoProject &project, const QString &source)
{
    const QList<KelvoNode> existing = store.nodes(project.id);

    const auto overview = std::find_if(existing.begin(), existing.end(), [](const KelvoNode &n) {
        return n.kind == NodeKind::Architecture && n.title == overviewTitle;
    });
    // With an id the store updates that memory, without one it makes a new one, so scanning again
    // refreshes the overview instead of adding a second.
    const std::optional<QString> overviewId =
        overview == existing.end() ? std::nullopt : std::optional(overview->id);
    QList<KelvoNode> written {store.remember(overviewId, project.id, NodeKind::Architecture, overviewTitle,
                                             overviewBody(finding), Reliability::Inferred,
                                             std::nullopt, source)};

    // A folder counts as recorded when a module memory has exactly its name as title. That memory
    // is left as it is, so a second scan does not overwrite a purpose written since; modules of
    // folders that are gone are not removed either.
    QSet<QString> modules;
    for (const KelvoNode &node : existing) {
        if (node.kind == NodeKind::Module)
            modules.insert(node.title);
    }
    for (const QString &folder : finding.folders) {
        if (modules.contains(folder))
            continue;
        const QString body = QStringLiteral("Top-level folder `") + folder
                             + QStringLiteral("/`. Purpose not described yet.");
        written.append(store.remember(std::nullopt, project.id, NodeKind::Module, folder, body,
                                      Reliability::Inferred, std::nullopt, source));
    }

    // Judged by the caller's `project`, which is not read again here; a finding without a README
    // leaves the summary as it is.
    if (project.summary.isEmpty() && finding.readme)
        store.updateProject(project.id, std::nullopt, *finding.readme, std::nullopt);
    return written;
}
