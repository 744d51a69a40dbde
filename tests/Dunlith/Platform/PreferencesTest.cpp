#include "Platform/Preferences.h"

#include "Common/TestHome.h"

#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

TEST(Preferences, ABackgroundSaveWritesWhatTheHandleHoldsOnAnotherThread)
{
    KelvoTest::TestHome home;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    preferences->setValue(QStringLiteral("migratedPreferencesFromDunlith"), true);
    QFile file(preferences->fileName());
    ASSERT_FALSE(file.exists()) << "nothing written yet";

    QThreadPool pool;
    QThread *saver = nullptr;
    pool.start([&] { saver = QThread::currentThread(); });
    pool.waitForDone();
    Preferences::saveInBackground(*preferences, pool).waitForFinished();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("migratedPreferencesFromDunlith=true"));
    EXPECT_NE(saver, QThread::currentThread());
}
