#pragma once

#include "DesignSystem/Tokens/Appearance.h"

#include <QObject>
#include <QString>

#include <optional>

class QDBusVariant;

// The desktop's light or dark preference. Read from xdg-desktop-portal's
// org.freedesktop.appearance color-scheme setting and followed through its SettingChanged
// signal; when the portal is missing or states no preference, the application palette
// decides (light text on a dark window means dark), unless it is the application's own
// palette, which only mirrors the choice: the last known preference then stays.
class SystemColorScheme : public QObject
{
    Q_OBJECT
public:
    static QString defaultPortalService() { return QStringLiteral("org.freedesktop.portal.Desktop"); }

    // portalService: the bus name of the portal; tests pass the name of a fake one.
    explicit SystemColorScheme(const QString &portalService = defaultPortalService(),
                               QObject *parent = nullptr);

    Appearance appearance() const { return m_appearance; }
    // What the portal said last: Dark, Light, or none for "no preference" or no portal.
    std::optional<Appearance> portalPreference() const { return m_portal; }

    // Maps the portal's color-scheme value: 1 prefers dark, 2 prefers light, anything else none.
    static std::optional<Appearance> fromPortalValue(uint value);

signals:
    void appearanceChanged(Appearance appearance);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onSettingChanged(const QString &ns, const QString &key, const QDBusVariant &value);

private:
    void readPortal();
    void update();
    // None while the application shows its own palette.
    static std::optional<Appearance> paletteAppearance();

    QString m_service;
    std::optional<Appearance> m_portal;
    Appearance m_appearance = Appearance::Light;
};
