/*
 * Checks SystemColorScheme, and AppAppearance on top of it, against small settings portals served
 * on the session bus under a test name. PortalHost runs a portal object in a thread of its own and
 * sends SettingChanged signals; AnnouncementMarker tells when the signals sent so far have
 * arrived. A test sets the portal's starting value, then creates the host and then the scheme,
 * whose first reading is checked at once. In the values used here 0 is no preference, 1 dark and 2
 * light.
 */
#include "DesignSystem/Tokens/AppAppearance.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

// A portal with the Settings interface as current versions of xdg-desktop-portal serve it.
class Portal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Set by the test in the main thread and read in the host's thread when a call comes in, hence
    // atomic.
    std::atomic<uint> scheme{0};

public slots:
    // Answers for the colour scheme alone. After sendErrorReply the error is the reply, and the
    // empty value returned is not sent.
    QDBusVariant ReadOne(const QString &ns, const QString &key)
    {
        if (ns != "org.freedesktop.appearance" || key != "color-scheme") {
            sendErrorReply("org.freedesktop.portal.Error.NotFound", "Requested setting not found");
            return {};
        }
        return QDBusVariant(scheme.load());
    }
};

// An older portal: only Read, whose answer holds the value in a second variant.
class OldPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    std::atomic<uint> scheme{0};

public slots:
    // There is no ReadOne slot here, so a call to it fails as an unknown method. The reader has to
    // go on to Read and unwrap two variants to reach the number.
    QDBusVariant Read(const QString &, const QString &)
    {
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme.load())));
    }
};

// Serves a portal object on its own bus connection from its own thread, so that the
// blocking call of the code under test is answered while the main thread waits.
class PortalHost
{
public:
    // Takes over the portal object, which must have no parent because it changes threads, and
    // deletes it at the end. The process id in the name keeps test processes running side by side
    // on one bus from claiming the same service.
    explicit PortalHost(QObject *portal)
        : m_portal(portal)
        , m_name(QStringLiteral("org.kelvo.test.Portal_p%1").arg(getpid()))
        , m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name))
    {
        // The object moves before it is registered, so that its slots run in the other thread from
        // the first call on. The service name is claimed last: whoever finds the name also finds
        // the object behind it.
        m_portal->moveToThread(&m_thread);
        m_thread.start();
        m_connection.registerObject(kPath, m_portal, QDBusConnection::ExportAllSlots);
        m_ok = m_connection.registerService(m_name);
    }
    // The name and the object leave the bus first, so that no new call comes in. The thread must
    // have ended before the portal is deleted, as it could still be running one of its slots.
    ~PortalHost()
    {
        m_connection.unregisterService(m_name);
        m_connection.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(m_name);
        m_thread.quit();
        m_thread.wait();
        delete m_portal;
    }
    bool ok() const { return m_ok; }
    QString service() const { return m_name; }
    // Sends the signal without touching the portal's stored value. A listener that asked the
    // portal again, instead of taking the value from the signal, would still get the old one.
    void announce(const QString &ns, const QString &key, uint value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, "SettingChanged");
        // The value is wrapped in a QDBusVariant so that the signal carries two strings and a
        // variant, the signature the slots connect to.
        signal << ns << key << QVariant::fromValue(QDBusVariant(value));
        m_connection.send(signal);
    }

private:
    QObject *m_portal;
    QThread m_thread;
    QString m_name;
    QDBusConnection m_connection;
    bool m_ok = false;
};

// Sees the portal's announcements on the connection the code under test listens on. They
// arrive in the order sent, so once a marker sent last has come, the code has seen the rest.
class AnnouncementMarker : public QObject
{
    Q_OBJECT
public:
    explicit AnnouncementMarker(PortalHost &host) : m_host(host)
    {
        QDBusConnection::sessionBus().connect(host.service(), kPath, kInterface, QStringLiteral("SettingChanged"), this,
                                              SLOT(onSettingChanged(QString,QString,QDBusVariant)));
    }
    // Sends a setting from a namespace of the tests' own and runs the event loop until it comes
    // back, for at most 30 seconds; false means it did not arrive. Clearing the flag first lets
    // one marker be used several times.
    bool sendAndWait()
    {
        m_seen = false;
        m_host.announce(QStringLiteral("org.kelvo.test"), QStringLiteral("marker"), 0);
        return QTest::qWaitFor([this] { return m_seen; }, 30000);
    }

public slots:
    void onSettingChanged(const QString &ns, const QString &, const QDBusVariant &)
    {
        if (ns == QLatin1String("org.kelvo.test"))
            m_seen = true;
    }

private:
    PortalHost &m_host;
    bool m_seen = false;
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave the helper and the test would go on.
#define REQUIRE_SESSION_BUS() \
    if (!QDBusConnection::sessionBus().isConnected()) \
        GTEST_SKIP() << "no D-Bus session bus";
} // namespace

TEST(SystemColorScheme, ReadsAndFollowsThePortalsColorScheme)
{
    REQUIRE_SESSION_BUS();
    auto *portal = new Portal;
    portal->scheme = 1;
    PortalHost host(portal);
    ASSERT_TRUE(host.ok());

    SystemColorScheme scheme(host.service());
    EXPECT_EQ(scheme.appearance(), Appearance::Dark);
    QSignalSpy changed(&scheme, &SystemColorScheme::appearanceChanged);
    AnnouncementMarker marker(host);

    // Other settings are not the colour scheme.
    host.announce("org.freedesktop.appearance", "accent-color", 2);
    // The setting above has the right namespace and another key, this one the right key in another
    // namespace, so the scheme has to compare both.
    host.announce("org.gnome.desktop.interface", "color-scheme", 2);
    // Without the marker, a count of zero could just mean that the signals were still on their
    // way.
    ASSERT_TRUE(marker.sendAndWait());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(scheme.appearance(), Appearance::Dark);

    host.announce("org.freedesktop.appearance", "color-scheme", 2);
    // The signal is delivered by the event loop, which runs inside wait, so the change can't slip
    // by between the announcement and this line.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(scheme.appearance(), Appearance::Light);

    host.announce("org.freedesktop.appearance", "color-scheme", 1);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(scheme.appearance(), Appearance::Dark);
}

TEST(SystemColorScheme, AnOlderPortalIsReadThroughRead)
{
    REQUIRE_SESSION_BUS();
    auto *portal = new OldPortal;
    portal->scheme = 1;
    PortalHost host(portal);
    ASSERT_TRUE(host.ok());
    SystemColorScheme scheme(host.service());
    EXPECT_EQ(scheme.portalPreference(), Appearance::Dark);
    EXPECT_EQ(scheme.appearance(), Appearance::Dark);
}

TEST(SystemColorScheme, NoPreferenceFallsBackToThePalette)
{
    REQUIRE_SESSION_BUS();
    // Light text on a dark window is what makes this palette count as dark.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    QGuiApplication::setPalette(dark);

    auto *portal = new Portal;
    portal->scheme = 0;
    PortalHost host(portal);
    ASSERT_TRUE(host.ok());
    SystemColorScheme scheme(host.service());
    // The portal did answer, but 0 states no preference, so the dark result below comes from the
    // palette.
    EXPECT_EQ(scheme.portalPreference(), std::nullopt);
    EXPECT_EQ(scheme.appearance(), Appearance::Dark);

    // Once the portal states a preference, it wins over the palette.
    QSignalSpy changed(&scheme, &SystemColorScheme::appearanceChanged);
    host.announce("org.freedesktop.appearance", "color-scheme", 2);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(scheme.appearance(), Appearance::Light);
}

TEST(SystemColorScheme, ApplicationFollowsTheDesktopUnlessTheUserChose)
{
    REQUIRE_SESSION_BUS();
    auto *portal = new Portal;
    portal->scheme = 2;
    PortalHost host(portal);
    ASSERT_TRUE(host.ok());

    AppAppearance appearance(new SystemColorScheme(host.service()));
    // The same KelvoColor is asked again after each change: color() follows the look in force at
    // the time of the call, not the one in force here.
    const KelvoColor text = KelvoColor::textPrimary();
    EXPECT_EQ(text.color(), QColor(0x17, 0x17, 0x1A));

    QSignalSpy changed(&appearance, &AppAppearance::appearanceChanged);
    AnnouncementMarker marker(host);
    host.announce("org.freedesktop.appearance", "color-scheme", 1);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(text.color(), QColor(0xF5, 0xF5, 0xF7));

    // A chosen light look ignores the desktop's later changes.
    appearance.setSetting(AppearanceSetting::Light);
    // Choosing light while the application is dark is a change in itself, so the spy is emptied
    // before the desktop's signals are counted.
    changed.clear();
    host.announce("org.freedesktop.appearance", "color-scheme", 1);
    // The desktop is already dark, so this second announcement is the one that changes
    // SystemColorScheme. AppAppearance must not pass that on.
    host.announce("org.freedesktop.appearance", "color-scheme", 2);
    ASSERT_TRUE(marker.sendAndWait());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(text.color(), QColor(0x17, 0x17, 0x1A));
}

#include "SystemColorSchemeTest.moc"
