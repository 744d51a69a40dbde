// Copies of the whole database: the backup file and the checked restore.
#include "KelvoCore/KelvoStoreSql.h"
#include "Platform/RegularFile.h"
#include "Sqlite/SqlConnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace {

// Copies every page of `from` over `to` in one step, within one write transaction of
// `to`: when it does not finish, `to` keeps its content.
bool copyPages(sqlite3 *from, sqlite3 *to)
{
    sqlite3_backup *copy = sqlite3_backup_init(to, "main", from, "main");
    if (!copy)
        return false;
    const int result = sqlite3_backup_step(copy, -1);
    sqlite3_backup_finish(copy);
    return result == SQLITE_DONE;
}

KelvoStoreError cannotOpen()
{
    return KelvoStoreError::invalid(
        QCoreApplication::translate("KelvoStore", "The backup's memory file can't be opened."));
}

} // namespace

void KelvoStore::backup(const QString &target) const
{
    const QString path = absoluteDatabasePath(target);
    // VACUUM INTO refuses to write over a file that is not empty; whatever cannot be removed
    // here makes it fail.
    std::error_code ignored;
    std::filesystem::remove(QFile::encodeName(path).toStdString(), ignored);
    RegularFile::createOwnerOnly(path);
    SqlStatement statement = prepare("VACUUM INTO ?", {path});
    if (statement.step() != SQLITE_DONE) {
        // No empty file stays behind to pass for a copy.
        if (QFileInfo(path).size() == 0)
            std::filesystem::remove(QFile::encodeName(path).toStdString(), ignored);
        fail();
    }
}

void KelvoStore::restore(const QString &source)
{
    QTemporaryDir staging;
    const QString stagedPath = staging.filePath(QStringLiteral("memory.sqlite"));
    {
        SqlConnection file;
        if (!file.open(QFile::encodeName(absoluteDatabasePath(source)), SQLITE_OPEN_READONLY))
            throw cannotOpen();
        const std::optional<SqlStatement> versionRow = file.firstRow("PRAGMA user_version");
        const qint64 version = versionRow ? versionRow->integer(0) : -1;
        const bool hasNodes =
            file.firstRow("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'nodes'").has_value();
        if (!hasNodes || version <= 0) {
            throw KelvoStoreError::invalid(
                QCoreApplication::translate("KelvoStore", "This file isn't a Kelvo AI memory."));
        }
        if (version > schemaVersion) {
            throw KelvoStoreError::invalid(QCoreApplication::translate(
                "KelvoStore", "This backup comes from a newer Kelvo AI. Update the app first."));
        }
        // The page copy takes damaged pages as they are; a damaged file is refused here
        // instead of replacing a sound memory.
        const std::optional<SqlStatement> check = file.firstRow("PRAGMA quick_check");
        if (!check || check->text(0) != QStringLiteral("ok"))
            throw cannotOpen();

        // The copy is staged and brought to the current schema on its own, so that the
        // open database changes only by one complete copy of an up-to-date memory.
        if (!staging.isValid())
            throw KelvoStoreError::sqlite(staging.errorString());
        SqlConnection staged;
        if (!staged.open(QFile::encodeName(stagedPath), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
            || !copyPages(file.get(), staged.get())) {
            throw KelvoStoreError::sqlite(staged.message());
        }
    }
    const KelvoStore staged(stagedPath, m_clock);
    if (!copyPages(staged.m_db.get(), m_db.get()))
        fail();
    migrate();
}
