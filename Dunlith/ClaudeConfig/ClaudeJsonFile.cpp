#include "ClaudeConfig/ClaudeJsonFile.h"

#include "ClaudeConfig/MidSaveRetry.h"
#include "ClaudeConfig/TopLevelMemberScan.h"
#include "Platform/RegularFile.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <limits>

namespace {

// Below the size from which malloc maps memory of its own: each pool thread that reads
// reuses one piece of its heap instead of mapping and unmapping one per reading.
constexpr qsizetype pieceSize = 64 << 10;

// A file's modification time is taken from a clock that advances in steps of a few
// milliseconds: two saves within one step can leave the same stamp. A reading is taken
// for what the stamp stands for only when the file was last modified well before it.
constexpr qint64 stampStepNs = 100'000'000;

// Read by the reader that the edits use: Qt's own takes text that it refuses (control
// characters in a string, "\q", "0.", ".5"), and a file the list shows must be one an edit
// can change.
QJsonValue valueOf(QByteArrayView text)
{
    const auto parsed = ExactJson::parse(ClaudeJsonFile::withoutByteOrderMark(text.toByteArray()));
    return parsed ? parsed->toQJson() : QJsonValue(QJsonValue::Undefined);
}

// One reading of one file.
struct Reading
{
    enum class Kind { missing, unreadable, parsed, broken };
    Kind kind;
    std::optional<FileStamp> stamp {};
    QJsonValue value {QJsonValue::Undefined};
    // Why an unreadable file is.
    std::optional<FileError> error {};
};

Reading failedReading(const FileError &error)
{
    if (error.reason() == FileError::Reason::missing)
        return {Reading::Kind::missing};
    return {.kind = Reading::Kind::unreadable, .error = error};
}

// A file and, for readMember(), the member read of it.
using Slot = std::pair<QString, QString>;

// What was last read of each file, by its stamp. Shared by every thread that reads.
class LastReadings
{
public:
    static LastReadings &instance()
    {
        static LastReadings readings;
        return readings;
    }

    // The value read of the file at `stamp`, when that is the file's version now.
    std::optional<QJsonValue> unchanged(const Slot &slot, const std::optional<FileStamp> &now)
    {
        const QMutexLocker locker(&m_mutex);
        const auto found = m_readings.constFind(slot);
        if (!now || found == m_readings.cend() || !found->settled || found->stamp != *now)
            return std::nullopt;
        return found->value;
    }

    QJsonValue lastGood(const Slot &slot)
    {
        const QMutexLocker locker(&m_mutex);
        return m_readings.value(slot).good;
    }

    void remember(const Slot &slot, const FileStamp &stamp, const QJsonValue &value, qint64 readFromNs)
    {
        const QMutexLocker locker(&m_mutex);
        m_readings.insert(slot, {stamp, value, readFromNs - stamp.modifiedNs > stampStepNs, value});
    }

    // A file that does not parse, as it stands: it reads as nothing until it changes, and
    // what it held last is kept for a later save caught in the middle.
    void rememberBroken(const Slot &slot, const FileStamp &stamp, qint64 readFromNs)
    {
        const QMutexLocker locker(&m_mutex);
        Remembered &remembered = m_readings[slot];
        remembered = {stamp, QJsonValue::Undefined, readFromNs - stamp.modifiedNs > stampStepNs, remembered.good};
    }

    void forget(const Slot &slot)
    {
        const QMutexLocker locker(&m_mutex);
        m_readings.remove(slot);
    }

    void forgetFile(const QString &path)
    {
        const QMutexLocker locker(&m_mutex);
        m_readings.removeIf([&path](const auto &reading) { return reading.key().first == path; });
    }

private:
    struct Remembered
    {
        FileStamp stamp {};
        QJsonValue value {QJsonValue::Undefined};
        bool settled = false;  // no other save can hide behind the same stamp
        QJsonValue good {QJsonValue::Undefined};  // the last value that parsed
    };

    QMutex m_mutex;
    QHash<Slot, Remembered> m_readings;
};

tl::expected<QJsonValue, FileError> settledValue(const Slot &slot, const std::function<Reading()> &readOnce)
{
    LastReadings &readings = LastReadings::instance();
    MidSaveRetry retry;
    for (;;) {
        const qint64 startedNs = FileStamp::nowNs();
        if (const auto known = readings.unchanged(slot, FileStamp::ofPath(slot.first)))
            return *known;
        const Reading reading = readOnce();
        switch (reading.kind) {
        case Reading::Kind::parsed:
            readings.remember(slot, *reading.stamp, reading.value, startedNs);
            return reading.value;
        case Reading::Kind::missing:
            readings.forget(slot);
            return QJsonValue(QJsonValue::Undefined);
        case Reading::Kind::unreadable:
            readings.forget(slot);
            return tl::make_unexpected(*reading.error);
        case Reading::Kind::broken:
            break;
        }
        if (retry.again(reading.stamp))
            continue;
        // Still caught in the middle of a save: what the file held last, rather than nothing.
        if (MidSaveRetry::modifiedMomentsAgo(reading.stamp))
            return readings.lastGood(slot);
        readings.rememberBroken(slot, *reading.stamp, startedNs);
        return QJsonValue(QJsonValue::Undefined);
    }
}

Reading wholeObject(const QString &path, qint64 maxBytes)
{
    const auto contents = ClaudeJsonFile::read(path, maxBytes);
    if (!contents)
        return failedReading(contents.error());
    if (!contents->stamp)
        return {Reading::Kind::missing};
    const QJsonValue value = valueOf(contents->bytes);
    return {value.isObject() ? Reading::Kind::parsed : Reading::Kind::broken, contents->stamp, value};
}

Reading streamedMember(const QString &path, const QString &key, qint64 maxMemberBytes)
{
    constexpr qint64 anySize = std::numeric_limits<qint64>::max();
    // Read once more when another program changed the file meanwhile, as read() does.
    for (int reading = 0;; ++reading) {
        TopLevelMemberScan scan(key, qsizetype(maxMemberBytes));
        const auto stamp = RegularFile::readPieces(path, {.maxBytes = anySize, .links = FileLinks::followAnywhere},
                                                   pieceSize, [&scan](QByteArrayView piece) { return scan.feed(piece); });
        if (!stamp)
            return failedReading(stamp.error());
        if (scan.memberTooLarge())
            return failedReading(FileError::tooLarge(maxMemberBytes));
        if (reading == 0 && FileStamp::ofPath(path) != *stamp)
            continue;
        const auto found = scan.finish();
        if (!found)
            return {Reading::Kind::broken, *stamp};
        return {Reading::Kind::parsed, *stamp, *found ? valueOf(**found) : QJsonValue(QJsonValue::Undefined)};
    }
}

} // namespace

tl::expected<ClaudeJsonFile::Contents, FileError> ClaudeJsonFile::read(const QString &path, qint64 maxBytes,
                                                                     const std::function<void()> &afterRead)
{
    Contents contents;
    for (int reading = 0; reading < 2; ++reading) {
        auto version = RegularFile::readVersion(path, {.maxBytes = maxBytes, .links = FileLinks::followAnywhere});
        if (!version && version.error().reason() == FileError::Reason::missing)
            return Contents {};
        if (!version)
            return tl::make_unexpected(version.error());
        contents = {std::move(version->bytes), version->stamp};
        if (afterRead)
            afterRead();
        if (FileStamp::ofPath(path) == contents.stamp)
            break;
    }
    return contents;
}

QJsonObject ClaudeJsonFile::readObject(const QString &path, qint64 maxBytes)
{
    return settledValue({path, QString()}, [&] { return wholeObject(path, maxBytes); }).value_or(QJsonValue()).toObject();
}

tl::expected<QJsonValue, FileError> ClaudeJsonFile::readMember(const QString &path, const QString &key,
                                                               qint64 maxMemberBytes)
{
    return settledValue({path, key}, [&] { return streamedMember(path, key, maxMemberBytes); });
}

void ClaudeJsonFile::forgetReadings(const QString &path)
{
    LastReadings::instance().forgetFile(path);
}
