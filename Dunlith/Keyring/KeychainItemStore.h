#pragma once

#include <QFuture>
#include <QString>

#include <optional>

// One secret text in the desktop's keyring (the Secret Service), addressed by a service
// and an account name. Every call is an asynchronous keyring job run on the calling
// thread's event loop (the main thread); its outcome arrives through the future. The
// secret never reaches a log, an error text or a file of ours.
class KeychainItemStore
{
public:
    KeychainItemStore(QString service, QString account);

    // The Anthropic API key of the prompt engineer.
    static KeychainItemStore anthropicKey();

    const QString &service() const { return m_service; }
    const QString &account() const { return m_account; }

    // The item's text; nothing when there is no item, it cannot be read, or its bytes are
    // not UTF-8. Never fails.
    QFuture<std::optional<QString>> read() const;
    // Replaces the item's value in one step, so a failed write keeps the old value.
    // Fails with KeychainError.
    QFuture<void> write(const QString &value) const;
    // Removes the item; no item is success. Fails with KeychainError.
    QFuture<void> remove() const;

private:
    QString m_service;
    QString m_account;
};
