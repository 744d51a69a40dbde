#include "Extensions/ExtensionBrowser.h"

#include "Common/QtPrinters.h"
#include "Platform/QueuedResult.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

#include <gtest/gtest.h>

namespace {

ExtensionItem named(const QString &name)
{
    ExtensionItem item;
    item.id = QStringLiteral("skill|code-default|") + name;
    item.name = name;
    return item;
}

} // namespace

// A slow scan started first must not replace the list of a later, faster one.
TEST(ExtensionBrowser, theLatestReloadWinsOverASlowerEarlierOne)
{
    QSemaphore releaseSlow;
    QAtomicInt calls = 0;
    ExtensionBrowser browser([&](const QList<CodeScope> &, const QList<DesktopScope> &) {
        // fetchAndAddOrdered() returns the count before adding: the first scan gets 0 and blocks,
        // the second gets 1 and returns at once.
        if (calls.fetchAndAddOrdered(1) == 0) {
            releaseSlow.acquire();
            return ExtensionCatalog::Scan {.items = {named(QStringLiteral("slow"))}};
        }
        return ExtensionCatalog::Scan {.items = {named(QStringLiteral("fast"))}};
    });
    QSignalSpy applied(&browser, &ExtensionBrowser::scanApplied);

    browser.reload({});
    // Without this wait the second reload's scan could take number 0 and be the one that blocks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.loadAcquire() == 1; }));
    browser.reload({});
    ASSERT_TRUE(applied.wait(10000));
    releaseSlow.release();
    // The slow scan's result arrives and is dropped: the next reload proves it came back.
    QThreadPool::globalInstance()->waitForDone(10000);
    // waitForDone() covers only the worker; a late result still queued for this thread has to be
    // delivered before the checks mean anything.
    QCoreApplication::processEvents();

    ASSERT_EQ(browser.items().size(), 1);
    EXPECT_EQ(browser.items().first().name, QStringLiteral("fast"));
    EXPECT_EQ(applied.count(), 1);
    EXPECT_FALSE(browser.isLoading());
}

TEST(ExtensionBrowser, loadingEndsWithTheFirstScan)
{
    ExtensionBrowser browser([](const QList<CodeScope> &, const QList<DesktopScope> &) {
        return ExtensionCatalog::Scan {.items = {named(QStringLiteral("one"))}};
    });
    QSignalSpy loading(&browser, &ExtensionBrowser::loadingChanged);
    EXPECT_TRUE(browser.isLoading());
    browser.reload({});
    ASSERT_TRUE(loading.wait(10000));
    EXPECT_FALSE(browser.isLoading());
    QSignalSpy applied(&browser, &ExtensionBrowser::scanApplied);
    browser.reload({});
    ASSERT_TRUE(applied.wait(10000));
    // Still 1 after two reloads: a reload with a list already shown doesn't go back to loading.
    EXPECT_EQ(loading.count(), 1);
}

// A scan that ends after the page that asked for it has closed must not reach the page.
TEST(QueuedResult, aResultArrivingAfterItsContextIsGoneIsDropped)
{
    QSemaphore release;
    bool handled = false;
    auto context = std::make_unique<QObject>();
    whenFinished(context.get(), QtConcurrent::run([&] {
                     release.acquire();
                     return 1;
                 }),
                 [&](const QFuture<int> &) { handled = true; });

    // The worker is still blocked here, so its result is certain to come after the context is
    // destroyed.
    context.reset();
    release.release();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    QCoreApplication::processEvents();

    EXPECT_FALSE(handled);
}
