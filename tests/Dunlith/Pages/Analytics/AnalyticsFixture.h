#pragma once

#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreReader.h"
#include "Platform/Preferences.h"
#include "Shell/Model/AppEnvironment.h"
#include "Usage/UsageHub.h"
#include "Usage/UsageIndex.h"

#include "Common/EventWaits.h"
#include "Common/PinnedTimeZone.h"
#include "Common/TestHome.h"
#include "UsageLogs/UsageLogLines.h"
#include "Widgets/WidgetTesting.h"

#include <QTest>

#include <memory>

// A memory store and Claude Code logs in a temporary home, in Paris, on 10 March 2026 at 15:00.
class AnalyticsFixture : public WidgetTesting::ComponentTest
{
protected:
    static QDateTime now() { return QDateTime::fromString(QStringLiteral("2026-03-10T14:00:00Z"), Qt::ISODate); }

    KelvoStore &memory()
    {
        if (!m_writer)
            m_writer = std::make_unique<KelvoStore>(databasePath, [this] { return memoryNow; });
        return *m_writer;
    }

    // Responses of one session: (timestamp, working folder, model).
    void writeLog(const QByteArray &session, const QList<std::array<QByteArray, 3>> &responses)
    {
        QByteArray lines;
        for (const auto &[time, cwd, model] : responses)
            lines += UsageLogLines::response(session, time, cwd, "r" + QByteArray::number(++m_requests), model) + "\n";
        home.writeFile("home/.claude/projects/p/" + QString::fromLatin1(session) + ".jsonl", lines);
    }

    AppEnvironment &environment()
    {
        if (!kelvo)
            kelvo = std::make_unique<KelvoHub>(databasePath);
        m_environment.kelvo = kelvo.get();
        m_environment.usage = &usage;
        m_environment.preferences = preferences.get();
        return m_environment;
    }

    // The logs have been read, and so has all the pages asked of the memory until now: its
    // reader serves reads one after the other, so a read asked now ends after theirs.
    bool loaded()
    {
        if (!QTest::qWaitFor([&] { return usage.loaded() && !usage.loading(); }, 20000))
            return false;
        if (kelvo && kelvo->reader())
            kelvo->reader()->read([](const KelvoStore &) { return true; }).waitForFinished();
        return KelvoTest::drainQueued();
    }

    KelvoTest::PinnedTimeZone zone{"Europe/Paris"};
    KelvoTest::TestHome home;
    std::unique_ptr<QSettings> preferences = Preferences::open();
    QString databasePath = home.dataHome() + "/KelvoAI/kelvo.sqlite";
    QDateTime memoryNow = now();
    std::unique_ptr<KelvoStore> m_writer;
    std::unique_ptr<KelvoHub> kelvo;
    UsageHub usage{UsageIndex::cachePath(), {}, [] { return now(); }};

private:
    AppEnvironment m_environment;
    int m_requests = 0;
};
