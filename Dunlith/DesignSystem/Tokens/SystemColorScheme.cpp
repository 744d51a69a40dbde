/*
 * Keeps one light or dark value from two sources: the portal's answer in m_portal and, while that
 * is empty, the application palette. The constructor subscribes, reads the portal once and sets
 * the first value without a signal. Later portal signals and palette changes both end in update(),
 * which emits only when the value differs.
 */
#include "DesignSystem/Tokens/SystemColorScheme.h"

#include "DesignSystem/Tokens/ApplicationPalette.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {
const auto kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const auto kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const auto kNamespace = QStringLiteral("org.freedesktop.appearance");
const auto kKey = QStringLiteral("color-scheme");
// The portal is started on demand by the bus; a hung one must not hold up the first window.
constexpr int kReadTimeoutMs = 1000;

// Read() of older portals wraps the value in one more variant than ReadOne() does.
std::optional<uint> unwrapUint(QVariant value)
{
    // A loop, since the nesting varies: a uint 1 inside one variant or inside two comes out as the
    // same 1.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // No conversion is tried: a signed 1 or the text "1" counts as no preference.
    if (value.typeId() != QMetaType::UInt)
        return std::nullopt;
    return value.toUInt();
}
} // namespace

SystemColorScheme::SystemColorScheme(const QString &portalService, QObject *parent)
    : QObject(parent)
    , m_service(portalService)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // QtDBus looks the slot's parameter types up by name; QDBusVariant is found only once registered.
        qRegisterMetaType<QDBusVariant>();
        // Subscribing before the read leaves no gap in which a change could be missed.
        bus.connect(m_service, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(onSettingChanged(QString,QString,QDBusVariant)));
        readPortal();
    }
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
    m_appearance = m_portal.value_or(paletteAppearance().value_or(Appearance::Light));
}

std::optional<Appearance> SystemColorScheme::fromPortalValue(uint value)
{
    switch (value) {
    case 1: return Appearance::Dark;
    case 2: return Appearance::Light;
    default: return std::nullopt;
    }
}

void SystemColorScheme::readPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const QString &method : {QStringLiteral("ReadOne"), QStringLiteral("Read")}) {
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, kPath, kInterface, method);
        call << kNamespace << kKey;
        // A timeout comes back as an error other than UnknownMethod, so a portal that hangs here
        // costs one wait, not two.
        const QDBusMessage reply = bus.call(call, QDBus::Block, kReadTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            const std::optional<uint> value = unwrapUint(reply.arguments().constFirst());
            // Any answer with arguments is final: a value of 0 leaves the preference empty, and
            // Read is not tried.
            m_portal = value ? fromPortalValue(*value) : std::nullopt;
            return;
        }
        // Only a portal too old for ReadOne is worth asking again.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            return;
    }
}

void SystemColorScheme::onSettingChanged(const QString &ns, const QString &key,
                                         const QDBusVariant &value)
{
    if (ns != kNamespace || key != kKey)
        return;
    const std::optional<uint> scheme = unwrapUint(value.variant());
    // An empty result replaces the old one too: going from 1 to 0 drops Dark and lets the palette
    // decide in update().
    m_portal = scheme ? fromPortalValue(*scheme) : std::nullopt;
    update();
}

bool SystemColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object also sees events meant for other objects, hence the check
    // of `watched`.
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

void SystemColorScheme::update()
{
    const Appearance next = m_portal.value_or(paletteAppearance().value_or(m_appearance));
    if (next == m_appearance)
        return;
    // Stored before the signal, so that a slot reads the new value, and a palette change it makes
    // finds nothing left to announce.
    m_appearance = next;
    emit appearanceChanged(next);
}

std::optional<Appearance> SystemColorScheme::paletteAppearance()
{
    if (!qGuiApp)
        return Appearance::Light;
    const QPalette palette = QGuiApplication::palette();
    // Our own palette says what we chose, not what the desktop prefers.
    if (palette == ApplicationPalette::forAppearance(Appearance::Light)
        || palette == ApplicationPalette::forAppearance(Appearance::Dark))
        return std::nullopt;
    // Equal lightness counts as light.
    return palette.color(QPalette::WindowText).lightness() > palette.color(QPalette::Window).lightness()
               ? Appearance::Dark
               : Appearance::Light;
}
