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
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
}

struct Entry
{
    QString path;
    QDateTime modified;
};

} // namespace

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
    return sessionId.isString() && sessionId.toString() == fileName.chopped(qMin(fileName.size(), qsizetype(5)))
           && entry.value(QLatin1String("cliSessionId")).isString();
}

std::optional<QString> CodeSessionSync::home(const QString &root)
{
    std::optional<QString> best;
    QDateTime bestChange;
    for (const QFileInfo &first : subfolders(root)) {
        for (const QFileInfo &second : subfolders(first.filePath())) {
            QDateTime change = modified(second);
            for (const QFileInfo &child : children(second.filePath()))
                change = std::max(change, modified(child));
            if (!best || change > bestChange) {
                best = second.filePath();
                bestChange = change;
            }
        }
    }
    return best;
}

int CodeSessionSync::sync(const QList<Store> &stores)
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
        return 0;

    QSet<QString> deleted;
    QHash<QString, Entry> newest;
    for (const Located &each : std::as_const(located)) {
        for (const QFileInfo &child : children(each.home)) {
            const QString name = child.fileName();
            if (name.startsWith(deletedPrefix)) {
                deleted.insert(sessionID(name));
            } else if (name.startsWith(localPrefix) && name.endsWith(jsonSuffix)) {
                const QDateTime date = modified(child);
                if (date > newest.value(name, Entry {QString(), distantPast()}).modified)
                    newest.insert(name, {child.filePath(), date});
            }
        }
    }

    int copied = 0;
    for (const Located &each : std::as_const(located)) {
        if (each.store.running)
            continue;
        for (auto entry = newest.cbegin(); entry != newest.cend(); ++entry) {
            const QString &name = entry.key();
            if (QFileInfo(entry->path).path() == each.home || deleted.contains(sessionID(name)))
                continue;
            const QString target = each.home + QLatin1Char('/') + name;
            const QFileInfo targetInfo(target);
            if (targetInfo.exists() && modified(targetInfo) >= entry->modified.addMSecs(-1))
                continue;
            // A FIFO or a device named like an entry is passed over, never opened.
            const auto source = RegularFile::read(entry->path, {.maxBytes = largestEntry, .links = FileLinks::followAnywhere});
            if (!source)
                continue;
            const QByteArray &bytes = *source;
            if (!isSessionEntry(bytes, name))
                continue;
            QString error;
            if (auto copied = AtomicFile::write(target, bytes, {.links = FileLinks::followAnywhere}); !copied) {
                error = copied.error().description();
            } else {
                QFile written(AtomicFile::resolvedTarget(target));
                if (!written.open(QIODevice::ReadOnly)
                    || !written.setFileTime(entry->modified, QFileDevice::FileModificationTime))
                    error = written.errorString();
            }
            if (!error.isEmpty()) {
                qCWarning(codeSessionsLog).noquote() << QStringLiteral("Couldn't copy %1: %2").arg(name, error);
                continue;
            }
            ++copied;
        }
    }
    if (copied > 0)
        qCInfo(codeSessionsLog).noquote() << QStringLiteral("Shared %1 Code conversation file(s) between accounts").arg(copied);
    return copied;
}
