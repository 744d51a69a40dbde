/*
 * Reads, writes and removes one keyring item through QtKeychain jobs and turns each job's finished
 * signal into a QFuture. Each operation starts a shared promise, builds its job with makeJob,
 * connects the handler and only then starts the job. The promise is owned by the handler's
 * capture, so it outlives the method that returned its future. Reading reports a failure as an
 * absent value, while writing and removing share settleWhenFinished, which reports it as an
 * exception.
 */
#include "Keyring/KeychainItemStore.h"

#include "Keyring/KeychainError.h"

#include <QPromise>
#include <QStringDecoder>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// Jobs delete themselves once they have finished; never fall back to a plain file.
template <typename Job>
Job *makeJob(const QString &service, const QString &account)
{
    auto *job = new Job(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

// Absent for malformed bytes; empty input gives an empty text, which still counts as a value.
std::optional<QString> utf8Text(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error instead of input to be
    // continued.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // Decoding takes place in the conversion to QString above, so the error flag means something
    // only after it.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Settles `promise` when `job` finishes: success, or KeychainError with the job's code.
// `accept` names an error that counts as success.
void settleWhenFinished(QKeychain::Job *job, std::shared_ptr<QPromise<void>> promise,
                        QKeychain::Error accept = QKeychain::NoError)
{
    QObject::connect(job, &QKeychain::Job::finished, job, [promise, accept](QKeychain::Job *finished) {
        const QKeychain::Error error = finished->error();
        // The exception has to be set before finish(). With `accept` as EntryNotFound, removing a
        // missing item finishes normally.
        if (error != QKeychain::NoError && error != accept)
            promise->setException(KeychainError(int(error), finished->errorString()));
        promise->finish();
    });
}

} // namespace

KeychainItemStore::KeychainItemStore(QString service, QString account)
    : m_service(std::move(service))
    , m_account(std::move(account))
{
}

KeychainItemStore KeychainItemStore::anthropicKey()
{
    // Both texts are the address of the stored key: changing either one makes an already saved key
    // unreachable.
    return KeychainItemStore(QStringLiteral("ai.kelvo.KelvoAI.anthropic"), QStringLiteral("api-key"));
}

QFuture<std::optional<QString>> KeychainItemStore::read() const
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    auto *job = makeJob<QKeychain::ReadPasswordJob>(m_service, m_account);
    QObject::connect(job, &QKeychain::Job::finished, job, [promise](QKeychain::Job *finished) {
        const auto *readJob = static_cast<QKeychain::ReadPasswordJob *>(finished);
        promise->addResult(finished->error() == QKeychain::NoError ? utf8Text(readJob->binaryData())
                                                                   : std::nullopt);
        promise->finish();
    });
    job->start();
    return promise->future();
}

QFuture<void> KeychainItemStore::write(const QString &value) const
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto *job = makeJob<QKeychain::WritePasswordJob>(m_service, m_account);
    job->setTextData(value);
    settleWhenFinished(job, promise);
    job->start();
    return promise->future();
}

QFuture<void> KeychainItemStore::remove() const
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto *job = makeJob<QKeychain::DeletePasswordJob>(m_service, m_account);
    settleWhenFinished(job, promise, QKeychain::EntryNotFound);
    job->start();
    return promise->future();
}
