/*
 * Shares session entry files between the stores of several accounts, bringing those that are not
 * running up to the newest version. plan only looks: home picks one folder per store, the newest
 * file of each name and the deletion marks are gathered across those folders, and a list of copies
 * results. copy carries out one of them, checking the content first and handing on the target's
 * stamp from plan so that a later change is noticed. sync joins the two. Modification times decide
 * everything, so a copy is given its source's time.
 */
#include "ClaudeCode/CodeSessionSync.h"

#include "Platform/AtomicFile.h"
#include "Platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>

#include <limits>

Q_LOGGING_CATEGORY(codeSessionsLog, "ai.kelvo.code-sessions")

namespace {

const QLatin1String localPrefix("local_"), deletedPrefix("deleted_"), jsonSuffix(".json");

// Larger than any index entry, which holds a few identifiers and a title.
constexpr qint64 largestEntry = 1 << 20;

const QDateTime &distantPast()
{
    // Half the smallest value leaves room for date arithmetic without overflow.
    static const QDateTime past = QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 2, Qt::UTC);
    return past;
}

// A date that cannot be read counts as the distant past.
QDateTime modified(const QFileInfo &info)
{
    const QDateTime date = info.exists() ? info.lastModified() : QDateTime();
    return date.isValid() ? date.toUTC() : distantPast();
}

// Subfolders, in name order; links to folders are not followed.
QFileInfoList subfolders(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
}

QFileInfoList children(const QString &folder)
{
    // Unlike subfolders, this also lists files and links, and through QDir::System FIFOs and
    // devices; copy is where those are turned away.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
}

QDateTime modified(const FileStamp &stamp)
{
    // Nanoseconds are cut to whole milliseconds, so 1,999,999 ns becomes 1 ms.
    return QDateTime::fromMSecsSinceEpoch(stamp.modifiedNs / 1000000, Qt::UTC);
}

struct Entry
{
    QString path;
    QDateTime modified;
};

} // namespace

// Brings entries and deletion marks to one key: "local_abc.json" and "deleted_abc" both give
// "abc". The suffix and prefixes are optional.
QString CodeSessionSync::sessionID(const QString &fileName)
{
    QString id = fileName;
    if (id.endsWith(jsonSuffix))
        id.chop(jsonSuffix.size());
    if (id.startsWith(localPrefix))
        id.remove(0, localPrefix.size());
    if (id.startsWith(deletedPrefix))
        id.remove(0, deletedPrefix.size());
    return id;
}

bool CodeSessionSync::isSessionEntry(const QByteArray &bytes, const QString &fileName)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject entry = document.object();
    const QJsonValue sessionId = entry.value(QLatin1String("sessionId"));
    // The 5 is the length of ".json"; qMin keeps chopped within a shorter name. The prefix stays,
    // so "local_abc.json" must hold the sessionId "local_abc".
    return sessionId.isString() && sessionId.toString() == fileName.chopped(qMin(fileName.size(), qsizetype(5)))
           && entry.value(QLatin1String("cliSessionId")).isString();
}

// Picks the most recently changed folder exactly two levels below the root, or nothing when there
// is none.
std::optional<QString> CodeSessionSync::home(const QString &root)
{
    std::optional<QString> best;
    QDateTime bestChange;
    for (const QFileInfo &first : subfolders(root)) {
        for (const QFileInfo &second : subfolders(first.filePath())) {
            // The children's dates count too, because rewriting a file in place changes its own
            // date but not its folder's.
            QDateTime change = modified(second);
            for (const QFileInfo &child : children(second.filePath()))
                change = std::max(change, modified(child));
            // On equal dates the first in name order stays. Testing best lets a folder without a
            // readable date be chosen when it is the only one.
            if (!best || change > bestChange) {
                best = second.filePath();
                bestChange = change;
            }
        }
    }
    return best;
}

QList<CodeSessionSync::Copy> CodeSessionSync::plan(const QList<Store> &stores)
{
    struct Located
    {
        Store store;
        QString home;
    };
    QList<Located> located;
    for (const Store &store : stores) {
        if (const auto found = home(store.root))
            located.append({store, *found});
    }
    if (located.size() < 2)
        return {};

    // Both are filled from all located stores before any copy is planned, since the last store may
    // hold the newest version or a deletion mark that concerns the first.
    QSet<QString> deleted;
    QHash<QString, Entry> newest;
    for (const Located &each : std::as_const(located)) {
        for (const QFileInfo &child : children(each.home)) {
            const QString name = child.fileName();
            if (name.startsWith(deletedPrefix)) {
                deleted.insert(sessionID(name));
            } else if (name.startsWith(localPrefix) && name.endsWith(jsonSuffix)) {
                const QDateTime date = modified(child);
                // On equal dates the store listed first wins. A file whose date cannot be read is
                // never taken, as the distant past is not later than itself.
                if (date > newest.value(name, Entry {QString(), distantPast()}).modified)
                    newest.insert(name, {child.filePath(), date});
            }
        }
    }

    QList<Copy> copies;
    for (const Located &each : std::as_const(located)) {
        // A running store is not written to, but its entries and deletion marks were gathered
        // above and still count for the others.
        if (each.store.running)
            continue;
        for (auto entry = newest.cbegin(); entry != newest.cend(); ++entry) {
            const QString &name = entry.key();
            // Skips the folder the newest version came from, and sessions marked deleted in any
            // store. A mark only prevents copying; files already there stay.
            if (QFileInfo(entry->path).path() == each.home || deleted.contains(sessionID(name)))
                continue;
            const QString target = each.home + QLatin1Char('/') + name;
            // The version looked at is the one the copy may replace: taken before its date
            // is compared, so that any later change shows.
            const std::optional<FileStamp> seen = FileStamp::ofPath(target);
            // The millisecond of margin absorbs rounding: for a source at 500 ms, a target at 499
            // is left alone and one at 498 is replaced. A missing target is always planned.
            if (seen && modified(*seen) >= entry->modified.addMSecs(-1))
                continue;
            copies.append({name, entry->path, target, seen, entry->modified});
        }
    }
    return copies;
}

CodeSessionSync::Outcome CodeSessionSync::copy(const Copy &planned)
{
    // A FIFO or a device named like an entry is passed over, never opened.
    const auto source =
        RegularFile::read(planned.source, {.maxBytes = largestEntry, .links = FileLinks::followAnywhere});
    if (!source || !isSessionEntry(*source, planned.name))
        return Outcome::notCopied;
    QString error;
    if (const auto replaced = AtomicFile::replace(planned.target, *source, planned.targetAsSeen); !replaced) {
        error = replaced.error().reason.description();
    } else if (*replaced == AtomicFile::Replaced::changedMeanwhile) {
        qCInfo(codeSessionsLog).noquote()
            << QStringLiteral("%1 changed meanwhile: left for the next look").arg(planned.name);
        return Outcome::changedMeanwhile;
    } else {
        // Writing gives the file the current time, which would make the copy look newer than its
        // source on the next look. The date from plan is set, not the source's present one: if the
        // source changed since, it still looks newer and is copied again.
        QFile written(AtomicFile::resolvedTarget(planned.target));
        if (!written.open(QIODevice::ReadOnly)
            || !written.setFileTime(planned.modified, QFileDevice::FileModificationTime))
            error = written.errorString();
    }
    if (!error.isEmpty()) {
        qCWarning(codeSessionsLog).noquote() << QStringLiteral("Couldn't copy %1: %2").arg(planned.name, error);
        return Outcome::notCopied;
    }
    return Outcome::copied;
}

int CodeSessionSync::sync(const QList<Store> &stores)
{
    int copied = 0;
    // A copy that fails or finds its target changed does not stop the rest. Nothing is remembered
    // between calls; the next sync plans afresh from the files.
    for (const Copy &each : plan(stores)) {
        if (copy(each) == Outcome::copied)
            ++copied;
    }
    if (copied > 0)
        qCInfo(codeSessionsLog).noquote() << QStringLiteral("Shared %1 Code conversation file(s) between accounts").arg(copied);
    return copied;
}
