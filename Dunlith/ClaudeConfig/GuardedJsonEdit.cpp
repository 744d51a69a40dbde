#include "ClaudeConfig/GuardedJsonEdit.h"

#include "ClaudeConfig/ClaudeJsonFile.h"
#include "KelvoCore/KelvoStoreError.h"
#include "Platform/AtomicFile.h"
#include "Platform/Folders.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QString fileName(const QString &path) { return QFileInfo(path).fileName(); }

KelvoStoreError refusal(const ExactJson::Problem problem, const QString &path)
{
    if (problem == ExactJson::Problem::tooDeep) {
        return KelvoStoreError::invalid(
            GuardedJsonEdit::tr("%1 nests its values more than %2 levels deep, so Kelvo AI left it untouched.")
                .arg(fileName(path))
                .arg(ExactJson::deepestNesting));
    }
    return KelvoStoreError::invalid(
        GuardedJsonEdit::tr("%1 isn't valid JSON, so Kelvo AI left it untouched. Fix it, then try again.")
            .arg(fileName(path)));
}

// Access control lists are not copied to the backup: where the file has them, its mode
// alone could let someone read the copy who cannot read the file, so the copy is the
// owner's alone.
QFileDevice::Permissions backupMode(const QString &path)
{
    const bool hasAccessList =
        ::getxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", nullptr, 0) > 0;
    return hasAccessList ? AtomicFile::ownerOnly : QFileInfo(path).permissions();
}

void writeBackup(const QString &path, const QByteArray &bytes)
{
    const QString backup = path + GuardedJsonEdit::backupSuffix;
    QFile::remove(backup);
    const auto written = (QFileInfo(backup).exists() || QFileInfo(backup).isSymLink())
                             ? tl::make_unexpected(KelvoError(GuardedJsonEdit::tr("The previous copy couldn't be removed.")))
                             : AtomicFile::write(backup, bytes, {.newFileMode = backupMode(path), .links = FileLinks::followAnywhere});
    if (!written) {
        throw KelvoError(GuardedJsonEdit::tr("Couldn't keep a backup copy of %1, so Kelvo AI left it untouched: %2")
                             .arg(path, written.error().description()));
    }
}

KelvoError writeFailure(const QString &path, const QString &reason)
{
    return KelvoError(GuardedJsonEdit::tr("Couldn't write %1: %2").arg(path, reason));
}

// Why the file, or the folder that takes the backup and the new file, cannot be written;
// none when both can. Asked before the backup is made, so that a refused edit leaves no copy.
std::optional<QString> whyNotWritable(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const auto refused = [](const QByteArray &target, int mode) {
        return QFileInfo::exists(QFile::decodeName(target)) && ::faccessat(AT_FDCWD, target.constData(), mode, AT_EACCESS) != 0;
    };
    if (refused(file, W_OK) || refused(folder, W_OK | X_OK))
        return QString::fromLocal8Bit(std::strerror(errno));
    return std::nullopt;
}

} // namespace

const QString GuardedJsonEdit::backupSuffix = QStringLiteral(".kelvoai-backup");

GuardedJsonEdit::GuardedJsonEdit(Rules rules, Seams seams)
    : m_rules(rules)
    , m_seams(std::move(seams))
{
}

GuardedJsonEdit::Changed GuardedJsonEdit::apply(const QString &path, const Change &change) const
{
    Changed changed = Changed::no;
    for (int i = 0; i < attempts; ++i) {
        if (attempt(path, change, changed) == Attempt::done)
            return changed;
    }
    throw KelvoError(tr("%1 kept changing while Kelvo AI was editing it, so Kelvo AI left it untouched. "
                        "Try again in a moment.")
                         .arg(fileName(path)));
}

GuardedJsonEdit::Attempt GuardedJsonEdit::attempt(const QString &path, const Change &change, Changed &changed) const
{
    const auto contents = ClaudeJsonFile::read(path, ClaudeJsonFile::configLimit, m_seams.afterRead);
    if (!contents) {
        throw KelvoStoreError::invalid(tr("%1 couldn't be read, so Kelvo AI left it untouched: %2")
                                           .arg(fileName(path), contents.error().description()));
    }
    ExactJson object = ExactJson::object();
    if (contents->stamp) {
        auto parsed = ExactJson::parse(contents->bytes);
        if (!parsed)
            throw refusal(parsed.error(), path);
        if (!parsed->isObject())
            throw refusal(ExactJson::Problem::syntax, path);
        object = std::move(*parsed);
    }
    changed = change(object);
    if (changed == Changed::no && m_rules.unchanged == Unchanged::leave)
        return Attempt::done;
    const QByteArray text = object.toIndentedJson();
    if (const auto refused = whyNotWritable(path))
        throw writeFailure(path, *refused);
    if (contents->stamp && m_rules.backup == Backup::keep)
        writeBackup(path, contents->bytes);
    if (m_seams.beforeReplace)
        m_seams.beforeReplace();
    if (const auto created = Folders::create(QFileInfo(path).absolutePath()); !created)
        throw created.error();
    const auto replaced = AtomicFile::replace(path, text, contents->stamp);
    if (!replaced)
        throw writeFailure(path, replaced.error().description());
    return *replaced == AtomicFile::Replaced::replaced ? Attempt::done : Attempt::fileChanged;
}
