/*
 * Fetches an account's usage limits with the token already on disk. fetch gets the token through
 * accessToken, sends one GET request and fills a promise when the reply finishes;
 * ClaudeUsage::decode reads the body of a 200 answer. A ClaudeUsageError raised before sending or
 * after the answer reaches the caller through the returned future. The credentials file is read
 * afresh on each fetch, so a token renewed there is picked up by the next one. keychainService
 * only computes a name and takes no part in fetch.
 */
#include "ClaudeCode/ClaudeUsageService.h"

#include "ClaudeCode/ClaudeUsageError.h"
#include "Platform/AppPaths.h"
#include "Platform/RegularFile.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>

#include <memory>

namespace {

const QString usagePath = QStringLiteral("/api/oauth/usage");

// The token, or nothing when the credentials are not of the expected shape.
std::optional<QString> readToken(const QByteArray &credentials, std::optional<double> *expiresAt)
{
    // Bytes that are not JSON give a null document, whose object is empty, so a parse failure also
    // ends as "nothing" at the check below.
    const QJsonDocument document = QJsonDocument::fromJson(credentials);
    const QJsonValue oauth = document.object().value(QLatin1String("claudeAiOauth"));
    if (!oauth.isObject())
        return std::nullopt;
    const QJsonValue token = oauth.toObject().value(QLatin1String("accessToken"));
    const QJsonValue expiry = oauth.toObject().value(QLatin1String("expiresAt"));
    // A missing or null expiry is accepted and leaves *expiresAt unset; an expiry of another type,
    // such as a string, rejects the credentials.
    if (!token.isString() || !(expiry.isUndefined() || expiry.isNull() || expiry.isDouble()))
        return std::nullopt;
    if (expiry.isDouble())
        *expiresAt = expiry.toDouble();
    return token.toString();
}

} // namespace

QUrl ClaudeUsageService::defaultBaseAddress() { return QUrl(QStringLiteral("https://api.anthropic.com")); }

ClaudeUsageService::ClaudeUsageService(QUrl baseAddress, Clock clock, QObject *parent)
    : QObject(parent)
    , m_baseAddress(std::move(baseAddress))
    , m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTimeUtc))
    , m_network(new QNetworkAccessManager(this))
{
}

QString ClaudeUsageService::credentialsFile(const std::optional<QString> &configDirectory)
{
    return configDirectory.value_or(AppPaths::defaultClaudeCodeFolder()) + QStringLiteral("/.credentials.json");
}

QString ClaudeUsageService::keychainService(const std::optional<QString> &configDirectory)
{
    const QString service = QStringLiteral("Claude Code-credentials");
    if (!configDirectory)
        return service;
    QString path = *configDirectory;
    // Makes "/a/b/" and "/a/b" give the same name; the size check keeps a lone "/" from becoming
    // empty.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // An accented letter can be one code point or a letter plus a mark, with different UTF-8
    // bytes; composing first gives both spellings one digest.
    const QByteArray digest = QCryptographicHash::hash(path.normalized(QString::NormalizationForm_C).toUtf8(),
                                                       QCryptographicHash::Sha256);
    return service + QLatin1Char('-') + QString::fromLatin1(digest.toHex().left(8));
}

QString ClaudeUsageService::accessToken(const std::optional<QString> &configDirectory, const QDateTime &now)
{
    // Never opened unless it is a regular file of a credential's size: a FIFO would block.
    const auto bytes = RegularFile::read(credentialsFile(configDirectory),
                                         {.maxBytes = 1 << 20, .links = FileLinks::followAnywhere});
    if (!bytes)
        throw ClaudeUsageError::signedOut();
    std::optional<double> expiresAt;
    const std::optional<QString> token = readToken(*bytes, &expiresAt);
    if (!token)
        throw ClaudeUsageError::signedOut();
    // Both sides are milliseconds since 1970. A token without an expiry passes, as does one that
    // expires exactly now.
    if (expiresAt && *expiresAt < double(now.toMSecsSinceEpoch()))
        throw ClaudeUsageError::expired();
    return *token;
}

QFuture<ClaudeUsage> ClaudeUsageService::fetch(const std::optional<QString> &configDirectory)
{
    QString token;
    try {
        token = accessToken(configDirectory, m_clock());
    } catch (const ClaudeUsageError &error) {
        return QtFuture::makeExceptionalFuture<ClaudeUsage>(error);
    }

    QUrl url = m_baseAddress;
    QString path = url.path();
    // Avoids a doubled slash: a base path of "/proxy/" gives "/proxy/api/oauth/usage".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + usagePath);
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeLimit.count()));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setRawHeader("anthropic-beta", "oauth-2025-04-20");
    QNetworkReply *reply = m_network->get(request);

    // QPromise can only be moved, so a shared pointer lets the slot own it after fetch returns. If
    // the service is destroyed first, the slot goes with it and the unfinished promise cancels the
    // future.
    auto promise = std::make_shared<QPromise<ClaudeUsage>>();
    promise->start();
    connect(reply, &QNetworkReply::finished, this, [reply, promise] {
        // Deleted later, not now: the reply is still emitting its signal and is read below.
        reply->deleteLater();
        try {
            const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // 0 stands for no HTTP status at all. With an error set, 0 or a broken-off 200 is a
            // transport failure, while a 500 goes on to failed(500).
            const int status = code.isValid() ? code.toInt() : 0;
            // Qt reports 4xx and 5xx answers as errors too; only an answer that did not
            // arrive in full is a failure of the transport.
            if (reply->error() != QNetworkReply::NoError && (status == 0 || status == 200))
                throw ClaudeUsageError(ClaudeUsageError::Kind::transportFailed, reply->errorString());
            if (status == 200)
                promise->addResult(ClaudeUsage::decode(reply->readAll()));
            else if (status == 401)
                throw ClaudeUsageError::expired();
            else
                throw ClaudeUsageError::failed(status);
        } catch (const ClaudeUsageError &error) {
            promise->setException(error);
        }
        // Reached after a result as well as after a ClaudeUsageError; without it, a caller waiting
        // on the future would not be released.
        promise->finish();
    });
    return promise->future();
}
