#include "ClaudeDesktop/ClaudeDesktopSession.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

std::optional<bool> ClaudeDesktopSession::isSignedIn(const QString &userDataDirectory)
{
    const QString path = userDataDirectory + QStringLiteral("/Cookies");
    if (!QFileInfo::exists(path))
        return false;

    // Everything but "/" percent-encoded, so that "?", "#" or "%" in the path cannot
    // change the URI's meaning.
    const QByteArray uri = QByteArrayLiteral("file:") + QUrl::toPercentEncoding(path, "/")
                           + QByteArrayLiteral("?immutable=1");
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    std::optional<bool> answer;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db,
                              "SELECT COUNT(*) FROM cookies WHERE (host_key LIKE ?1 OR host_key LIKE ?2)"
                              " AND name = 'sessionKey'",
                              -1, &statement, nullptr)
               == SQLITE_OK) {
        // The domain itself and its sub-domains (".claude.ai", "www.claude.ai"); a
        // different domain that merely ends in the same letters does not count.
        const QByteArray domain(webDomain);
        const QByteArray subdomains = QByteArrayLiteral("%.") + domain;
        sqlite3_bind_text(statement, 1, domain.constData(), int(domain.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, subdomains.constData(), int(subdomains.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
            answer = sqlite3_column_int64(statement, 0) > 0;
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return answer;
}
