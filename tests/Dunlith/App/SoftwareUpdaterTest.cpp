/*
 * Checks two layers of the update check. UpdateFeed::newest() is given feed text directly and must
 * pick a release from it. SoftwareUpdater is then given a feed address and its own version, and
 * its answer arrives through the checked signal. feed() builds the XML for both, and checkOnce()
 * turns one signal-based check into a plain return value. The updater's feeds are local files
 * behind file URLs, so no network is needed.
 */
#include "App/SoftwareUpdater.h"
#include "App/UpdateFeed.h"

#include "Common/TestHome.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// The root element has to declare the sparkle prefix, because the items use it and a
// namespace-aware XML reader rejects an undeclared prefix.
QByteArray feed(const QByteArray &items)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><title>Kelvo AI</title>)" + items + "</channel></rss>";
}

SoftwareUpdater::Outcome checkOnce(SoftwareUpdater &updater)
{
    // The spy has to exist before the check starts, or an answer emitted during the call would be
    // missed. For the same reason wait() runs only while nothing has arrived: it waits for a
    // further signal and would time out after an early answer.
    QSignalSpy checked(&updater, &SoftwareUpdater::checked);
    updater.checkForUpdates();
    if (checked.isEmpty() && !checked.wait(10000))
        return {SoftwareUpdater::Outcome::Kind::failed, QStringLiteral("no answer"), {}};
    EXPECT_TRUE(checked.at(0).at(1).toBool());
    return checked.at(0).at(0).value<SoftwareUpdater::Outcome>();
}

} // namespace

TEST(UpdateFeed, FindsTheNewestReleaseAndItsPage)
{
    struct Case
    {
        const char *name;
        QByteArray items;
        // No value means a well-formed feed without a release; malformed input throws instead.
        std::optional<UpdateFeed::Release> expected;
    };
    // Versions compare number by number, so 1.10.0 beats 1.9 although it sorts lower as text.
    // Without a link the page comes from the enclosure's url, and with neither the release still
    // counts, with an empty page.
    const QList<Case> cases {
        {"elements, newest not first",
         "<item><sparkle:version>1.2.0</sparkle:version><link>https://example.org/1.2</link></item>"
         "<item><sparkle:version>1.10.0</sparkle:version><link>https://example.org/1.10</link></item>"
         "<item><sparkle:version>1.9</sparkle:version><link>https://example.org/1.9</link></item>",
         UpdateFeed::Release {QVersionNumber(1, 10, 0), QUrl(QStringLiteral("https://example.org/1.10"))}},
        {"enclosure attributes, the short version wins",
         R"(<item><enclosure url="https://example.org/k.tar" sparkle:version="345" sparkle:shortVersionString="2.1"/></item>)",
         UpdateFeed::Release {QVersionNumber(2, 1), QUrl(QStringLiteral("https://example.org/k.tar"))}},
        {"an item without a readable version is skipped",
         "<item><sparkle:version>soon</sparkle:version><link>https://example.org/x</link></item>"
         "<item><sparkle:shortVersionString>0.3</sparkle:shortVersionString></item>",
         UpdateFeed::Release {QVersionNumber(0, 3), QUrl()}},
        {"no items", "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateFeed::newest(feed(c.items)), c.expected);
    }
    EXPECT_THROW(UpdateFeed::newest("<rss><channel><item>"), UpdateFeedError);
    EXPECT_THROW(UpdateFeed::newest("not xml at all"), UpdateFeedError);
}

TEST(SoftwareUpdater, SaysPlainlyThatNoFeedIsSetUp)
{
    SoftwareUpdater updater({}, QVersionNumber(0, 1));
    EXPECT_FALSE(updater.isConfigured());
    const SoftwareUpdater::Outcome outcome = checkOnce(updater);
    EXPECT_EQ(outcome.kind, SoftwareUpdater::Outcome::Kind::notConfigured);
    EXPECT_TRUE(outcome.text.contains(QStringLiteral("no update feed"))) << outcome.text.toStdString();

    // Started without a feed it does nothing on its own.
    QSignalSpy checked(&updater, &SoftwareUpdater::checked);
    // The spy is new, so the answer to the check above is not counted here.
    updater.start();
    EXPECT_TRUE(updater.isStarted());
    EXPECT_FALSE(checked.wait(200));
}

TEST(SoftwareUpdater, ComparesTheFeedsNewestReleaseWithThisVersion)
{
    KelvoTest::TestHome home;
    const QUrl url = QUrl::fromLocalFile(home.writeFile(
        QStringLiteral("feed.xml"),
        feed("<item><sparkle:version>0.2.0</sparkle:version><link>https://example.org/0.2</link></item>")));

    SoftwareUpdater older(url, QVersionNumber(0, 1, 0));
    const SoftwareUpdater::Outcome available = checkOnce(older);
    EXPECT_EQ(available.kind, SoftwareUpdater::Outcome::Kind::available);
    EXPECT_EQ(available.page, QUrl(QStringLiteral("https://example.org/0.2")));
    EXPECT_TRUE(available.text.contains(QStringLiteral("0.2.0"))) << available.text.toStdString();

    // An equal version is not an update: only a feed version above the running one gives
    // available.
    SoftwareUpdater same(url, QVersionNumber(0, 2, 0));
    EXPECT_EQ(checkOnce(same).kind, SoftwareUpdater::Outcome::Kind::upToDate);

    // This file is never written, so reading the feed fails before any parsing.
    SoftwareUpdater missing(QUrl::fromLocalFile(home.path() + QStringLiteral("/none.xml")), QVersionNumber(0, 1));
    EXPECT_EQ(checkOnce(missing).kind, SoftwareUpdater::Outcome::Kind::failed);

    // This one can be read but its elements are never closed, so the parser's failure has to come
    // back as an outcome too.
    const QUrl garbage = QUrl::fromLocalFile(home.writeFile(QStringLiteral("bad.xml"), "<rss><item>"));
    SoftwareUpdater broken(garbage, QVersionNumber(0, 1));
    const SoftwareUpdater::Outcome failed = checkOnce(broken);
    EXPECT_EQ(failed.kind, SoftwareUpdater::Outcome::Kind::failed);
    EXPECT_TRUE(failed.text.startsWith(QStringLiteral("Couldn't check for updates: "))) << failed.text.toStdString();
}
