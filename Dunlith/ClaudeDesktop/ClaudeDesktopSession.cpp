#include "ClaudeDesktop/ClaudeDesktopSession.h"

#include "Sqlite/SqlConnection.h"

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
    SqlConnection cookies;
    if (!cookies.open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI))
        return std::nullopt;
    // The domain itself and its sub-domains (".claude.ai", "www.claude.ai"); a different
    // domain that merely ends in the same letters does not count.
    const QString domain = QLatin1String(webDomain);
    const std::optional<SqlStatement> count = cookies.firstRow(
        "SELECT COUNT(*) FROM cookies WHERE (host_key LIKE ?1 OR host_key LIKE ?2) AND name = 'sessionKey'",
        {domain, QStringLiteral("%.") + domain});
    if (!count)
        return std::nullopt;
    return count->integer(0) > 0;
}
