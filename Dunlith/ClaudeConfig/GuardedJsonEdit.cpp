#include "ClaudeConfig/GuardedJsonEdit.h"

#include "ClaudeConfig/ClaudeJsonFile.h"
#include "ClaudeConfig/MidSaveRetry.h"
#include "KelvoCore/KelvoStoreError.h"
#include "Platform/AtomicFile.h"
#include "Platform/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

KelvoStoreError refusal(const ExactJson::Problem problem, const QString &path)
{
    if (problem == ExactJson::Problem::tooDeep) {
        return KelvoStoreError::invalid(
            GuardedJsonEdit::tr("%1 nests its values more than %2 levels deep, so Kelvo AI left it untouched.")
                .arg(path)
                .arg(ExactJson::deepestNesting));
    }
    return KelvoStoreError::invalid(
        GuardedJsonEdit::tr("%1 isn't valid JSON, so Kelvo AI left it untouched. Fix it, then try again.")
            .arg(path));
}

// The backup is its owner's alone, whatever the file's own mode: the file may be kept from
// others by something the copy beside it does not share (a private folder at the end of a
// link, an access list). It replaces the previous backup in one rename, so that a kill
// leaves the one or the other; only what is not a regular file (a link, which is never
// written through) is removed first.
void writeBackup(const QString &path, const QByteArray &bytes)
{
    const QString backup = path + GuardedJsonEdit::backupSuffix;
    const QFileInfo previous(backup);
    const bool inTheWay = previous.isSymLink() || (previous.exists() && !previous.isFile());
    const auto written = inTheWay && !QFile::remove(backup)
                             ? tl::make_unexpected(KelvoError(GuardedJsonEdit::tr("The previous copy couldn't be removed.")))
                             : AtomicFile::writeWithMode(backup, bytes, AtomicFile::ownerOnly);
    if (!written) {
        throw KelvoError(GuardedJsonEdit::tr("Couldn't keep a backup copy of %1, so Kelvo AI left it untouched: %2")
                             .arg(path, written.error().description()));
    }
}

KelvoError writeFailure(const QString &path, const QString &reason)
{
    return KelvoError(GuardedJsonEdit::tr("Couldn't write %1: %2").arg(path, reason));
}

// What a failed replacement left, in a sentence that names the file.
KelvoError writeFailure(const QString &path, const AtomicFile::Failure &failure)
{
    const QString reason = failure.reason.description();
    switch (failure.left) {
    case AtomicFile::Left::unchanged:
        break;
    case AtomicFile::Left::replacedNotFlushed:
        return KelvoError(GuardedJsonEdit::tr("%1 was written, but the system couldn't confirm it is on the disk, "
                                              "so the change may not survive a power cut: %2")
                              .arg(path, reason));
    case AtomicFile::Left::damaged:
        if (failure.keptCopy) {
            return KelvoError(GuardedJsonEdit::tr("Couldn't write %1, nor put its previous text back, so it may be "
                                                  "damaged. Its previous text is kept in %2: %3")
                                  .arg(path, *failure.keptCopy, reason));
        }
        return KelvoError(GuardedJsonEdit::tr("Couldn't write %1, nor put its previous text back, so it may be "
                                              "damaged: %2")
                              .arg(path, reason));
    }
    return writeFailure(path, reason);
}

// The system's answers that mean the place is kept from being written: by its permissions,
// an immutable flag or a read-only file system.
bool meansReadOnly(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Why the file a link leads to, its folder or the folder that takes the backup cannot be
// written, in a sentence that names the file; none when all can. Asked before the backup is
// made, so that a refused edit leaves no copy.
std::optional<KelvoError> whyNotWritable(const QString &path, GuardedJsonEdit::Backup backup)
{
    const QString target = AtomicFile::resolvedTarget(path);
    const auto refusal = [](const QString &place, int mode) {
        const QByteArray encoded = QFile::encodeName(place);
        return QFileInfo::exists(place) && ::faccessat(AT_FDCWD, encoded.constData(), mode, AT_EACCESS) != 0 ? errno : 0;
    };
    if (const int error = refusal(target, W_OK)) {
        return writeFailure(path, meansReadOnly(error) ? GuardedJsonEdit::tr("the file is read-only")
                                                       : QString::fromLocal8Bit(std::strerror(error)));
    }
    QStringList folders {QFileInfo(target).absolutePath()};
    if (backup == GuardedJsonEdit::Backup::keep)
        folders.append(QFileInfo(path).absolutePath());
    for (const QString &folder : std::as_const(folders)) {
        if (const int error = refusal(folder, W_OK | X_OK)) {
            return writeFailure(path, meansReadOnly(error) ? GuardedJsonEdit::tr("the folder %1 is read-only").arg(folder)
                                                           : QString::fromLocal8Bit(std::strerror(error)));
        }
    }
    return std::nullopt;
}

// The version of the file now, when it holds `bytes`; none when it holds anything else.
std::optional<FileStamp> stampWhileHolding(const QString &path, const QByteArray &bytes)
{
    const auto now = ClaudeJsonFile::read(path, ClaudeJsonFile::configLimit);
    if (!now || !now->stamp || now->bytes != bytes)
        return std::nullopt;
    return now->stamp;
}

// The file as read: its object, and what it takes to write it back alike.
struct Original
{
    ExactJson object = ExactJson::object();
    std::optional<FileStamp> stamp;  // none when there is no file yet
    QByteArray bytes;
    bool byteOrderMark = false;
};

Original readOriginal(const QString &path, const GuardedJsonEdit::Seams &seams)
{
    MidSaveRetry retry(seams.pause);
    for (;;) {
        auto contents = ClaudeJsonFile::read(path, ClaudeJsonFile::configLimit, seams.afterRead);
        if (!contents) {
            throw KelvoStoreError::invalid(GuardedJsonEdit::tr("%1 couldn't be read, so Kelvo AI left it untouched: %2")
                                               .arg(path, contents.error().description()));
        }
        if (!contents->stamp)
            return {};
        const bool byteOrderMark = contents->bytes.startsWith(ClaudeJsonFile::byteOrderMark);
        auto parsed = ExactJson::parse(ClaudeJsonFile::withoutByteOrderMark(contents->bytes));
        if (parsed && parsed->isObject())
            return {std::move(*parsed), contents->stamp, std::move(contents->bytes), byteOrderMark};
        const ExactJson::Problem problem = parsed ? ExactJson::Problem::syntax : parsed.error();
        if (!parsed && problem == ExactJson::Problem::syntax && retry.again(contents->stamp))
            continue;
        throw refusal(problem, path);
    }
}

} // namespace

const QString GuardedJsonEdit::backupSuffix = QStringLiteral(".kelvoai-backup");

GuardedJsonEdit::GuardedJsonEdit(Backup backup)
    : GuardedJsonEdit(backup, Seams())
{
}

GuardedJsonEdit::GuardedJsonEdit(Backup backup, Seams seams)
    : m_backup(backup)
    , m_seams(std::move(seams))
{
}

GuardedJsonEdit::Changed GuardedJsonEdit::apply(const QString &path, const Change &change) const
{
    Changed changed = Changed::no;
    for (int i = 0; i < attempts; ++i) {
        if (i > 0)
            pauseBeforeAttempt(i);
        if (attempt(path, change, changed) == Attempt::done)
            return changed;
    }
    throw KelvoError(tr("%1 kept changing while Kelvo AI was editing it, so Kelvo AI left it untouched. "
                        "Try again in a moment.")
                         .arg(path));
}

void GuardedJsonEdit::pauseBeforeAttempt(int attempt) const
{
    if (m_seams.retryPause)
        m_seams.retryPause();
    else
        QThread::msleep(static_cast<unsigned long>((firstRetryPause * (1 << (attempt - 1))).count()));
}

GuardedJsonEdit::Attempt GuardedJsonEdit::attempt(const QString &path, const Change &change, Changed &changed) const
{
    Original original = readOriginal(path, m_seams);
    changed = change(original.object);
    if (changed == Changed::no)
        return Attempt::done;
    QByteArray text = original.object.toIndentedJson();
    if (original.byteOrderMark)
        text.prepend(ClaudeJsonFile::byteOrderMark);
    if (auto refused = whyNotWritable(path, m_backup))
        throw *refused;
    if (original.stamp && m_backup == Backup::keep) {
        writeBackup(path, original.bytes);
        if (m_seams.afterBackup)
            m_seams.afterBackup();
        // The backup is flushed to disk, which takes a moment in which another program may
        // save the file again: the version to replace is the file as it is now, as long as
        // it holds the text the change was made on.
        original.stamp = stampWhileHolding(path, original.bytes);
        if (!original.stamp)
            return Attempt::fileChanged;
    }
    if (const auto created = Folders::create(QFileInfo(path).absolutePath()); !created)
        throw created.error();
    const auto replaced = AtomicFile::replace(path, text, original.stamp, [this](AtomicFile::Step step) {
        if (step == AtomicFile::Step::checkNext && m_seams.beforeReplace)
            m_seams.beforeReplace();
        if (m_seams.replaceStep)
            m_seams.replaceStep(step);
    });
    if (!replaced)
        throw writeFailure(path, replaced.error());
    if (replaced->keptCopy) {
        throw KelvoError(tr("Another program saved %1 while Kelvo AI was writing it, so it may hold neither text "
                            "whole. Its previous text is kept in %2.")
                             .arg(path, *replaced->keptCopy));
    }
    return *replaced == AtomicFile::Replaced::replaced ? Attempt::done : Attempt::fileChanged;
}
