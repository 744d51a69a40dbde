// The keyring item against a real Secret Service: a gnome-keyring-daemon of the test's own.
#include "Keyring/KeychainError.h"
#include "Keyring/KeychainItemStore.h"
#include "Keyring/KeyringSession.h"
#include "Common/QtPrinters.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int jobTimeoutMs = 20000;

template <typename T>
T await(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&future] { return future.isFinished(); }, jobTimeoutMs));
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

// Whether the keyring job failed with KeychainError.
bool fails(QFuture<void> future)
{
    try {
        await(future);
    } catch (const KeychainError &error) {
        EXPECT_NE(error.code(), 0);
        return true;
    }
    return false;
}

// How many keyring items carry these names, as the Secret Service's own tool sees them.
int itemCount(const KeychainItemStore &store)
{
    QProcess search;
    search.start("secret-tool", {"search", "--all", "server", store.service(), "user", store.account()});
    search.waitForFinished(jobTimeoutMs);
    return int((search.readAllStandardOutput() + search.readAllStandardError()).count("[/"));
}

class KeychainItemStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(keyring.isReady()) << keyring.error().toStdString(); }

    KelvoTest::KeyringSession keyring;
    const KeychainItemStore store {"ai.kelvo.KelvoAI.test", "api-key"};
};

} // namespace

TEST_F(KeychainItemStoreTest, AnUnwrittenItemReadsAsNothing)
{
    EXPECT_EQ(await(store.read()), std::nullopt);
}

TEST_F(KeychainItemStoreTest, AWriteReplacesTheValueInOneItem)
{
    await(store.write("sk-ant-first"));
    EXPECT_EQ(await(store.read()), "sk-ant-first");
    await(store.write("sk-ant-second é"));
    EXPECT_EQ(await(store.read()), "sk-ant-second é");
    EXPECT_EQ(itemCount(store), 1);
}

TEST_F(KeychainItemStoreTest, AnEmptyTextIsAValue)
{
    await(store.write(""));
    const auto value = await(store.read());
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(value->isEmpty());
}

TEST_F(KeychainItemStoreTest, RemovingTwiceSucceedsAndAccountsAreIndependent)
{
    const KeychainItemStore other {store.service(), "other-account"};
    await(store.write("mine"));
    await(other.write("theirs"));

    EXPECT_FALSE(fails(store.remove()));
    EXPECT_FALSE(fails(store.remove())) << "no item counts as removed";
    EXPECT_EQ(await(store.read()), std::nullopt);
    EXPECT_EQ(await(other.read()), "theirs");
}

TEST_F(KeychainItemStoreTest, WithTheKeyringDownWritesAndRemovalsFailAndTheOldValueSurvives)
{
    await(store.write("sk-ant-kept"));
    keyring.stopDaemon();

    EXPECT_TRUE(fails(store.write("sk-ant-lost")));
    EXPECT_TRUE(fails(store.remove()));
    EXPECT_EQ(await(store.read()), std::nullopt) << "a read failure is nothing";

    // A fresh reader, as the next start of the application: this process's keyring library
    // keeps its session with the daemon that was stopped.
    ASSERT_TRUE(keyring.startDaemon());
    QProcess lookup;
    lookup.start("secret-tool", {"lookup", "server", store.service(), "user", store.account()});
    lookup.waitForFinished(jobTimeoutMs);
    EXPECT_EQ(lookup.readAllStandardOutput(), "sk-ant-kept");
}

TEST_F(KeychainItemStoreTest, NoFileHoldsTheKey)
{
    const QByteArray key = "sk-ant-api03-distinctive-7f3a";
    await(store.write(QString::fromLatin1(key)));
    EXPECT_EQ(await(store.read()), QString::fromLatin1(key));

    // The temporary home holds HOME and every XDG folder of the test.
    QDirIterator files(QFileInfo(qEnvironmentVariable("HOME")).absolutePath(), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    int looked = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly)) {
            ++looked;
            EXPECT_FALSE(file.readAll().contains(key)) << file.fileName().toStdString();
        }
    }
    EXPECT_GT(looked, 0) << "the keyring's own files are there";
}

TEST(KeychainItemStore, TheAnthropicKeyItem)
{
    const KeychainItemStore item = KeychainItemStore::anthropicKey();
    EXPECT_EQ(item.service(), "ai.kelvo.KelvoAI.anthropic");
    EXPECT_EQ(item.account(), "api-key");
}
