#pragma once

#include "Base/KelvoError.h"
#include "Accounts/LauncherApps.h"
#include "Accounts/ProfileManager.h"
#include "Platform/Preferences.h"

#include <QCoreApplication>
#include <QFuture>
#include <QTest>

#include <memory>
#include <ostream>

#include <gtest/gtest.h>

// Lets assertion messages carry Qt texts.
inline std::ostream &operator<<(std::ostream &out, const QString &text) { return out << text.toStdString(); }

// A launcher generator that only keeps a list; the tests read what it was asked to do.
class FakeLauncherApps : public LauncherApps
{
public:
    struct Log
    {
        QList<Profile> generated;
        QList<QUuid> removed;
        QMap<QUuid, QString> apps;
        QString failGenerate;
    };

    explicit FakeLauncherApps(std::shared_ptr<Log> log) : m_log(std::move(log)) {}

    QString generate(const Profile &profile, const QString &) override
    {
        if (!m_log->failGenerate.isEmpty())
            throw KelvoError(m_log->failGenerate);
        m_log->generated.append(profile);
        const QString path = QStringLiteral("/apps/Claude ") + profile.name + QStringLiteral(".app");
        m_log->apps.insert(profile.id, path);
        return path;
    }
    QMap<QUuid, QString> existingApps() const override { return m_log->apps; }
    void remove(const Profile &profile) override
    {
        m_log->removed.append(profile.id);
        m_log->apps.remove(profile.id);
    }

private:
    std::shared_ptr<Log> m_log;
};

// Waits short enough that a whole launch, check and stop takes a second or two.
inline ProfileManager::Timing fastTiming()
{
    ProfileManager::Timing timing;
    timing.isolationInterval = std::chrono::milliseconds(50);
    timing.stopInterval = std::chrono::milliseconds(25);
    timing.processPoll = std::chrono::milliseconds(100);
    return timing;
}

// A manager on the folder, its start-up sign-in checks already over.
inline std::unique_ptr<ProfileManager> startManager(const QString &root, std::shared_ptr<FakeLauncherApps::Log> log = {},
                                                   ProfileManager::Timing timing = fastTiming())
{
    std::unique_ptr<LauncherApps> generator;
    if (log)
        generator = std::make_unique<FakeLauncherApps>(log);
    auto manager = std::make_unique<ProfileManager>(ProfileStore(root), std::move(generator), *Preferences::open(), timing);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager->checkingConnection().isEmpty(); }, 20000));
    return manager;
}

// Adds an account whose colour and icon do not matter to the test.
inline Profile addAccount(ProfileManager &manager, const QString &name, AIProvider provider = AIProvider::claudeDesktop)
{
    const auto added = manager.add(name, provider, ProfileColor::blue, QStringLiteral("star.fill"));
    EXPECT_TRUE(added.has_value()) << name;
    return added.value_or(Profile());
}

template <typename T>
bool finishes(const QFuture<T> &future, int timeoutMs = 20000)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs);
}
