#pragma once

#include "DesignSystem/Tokens/Appearance.h"
#include "DesignSystem/Tokens/AppearanceSetting.h"

#include <QObject>

class QSettings;
class SystemColorScheme;

// The application's appearance: the user's setting (follow the desktop, light or dark)
// resolved against the desktop's colour scheme. Colour tokens read current() each time they
// are resolved, so a change recolours everything at its next paint; views that paint
// themselves connect to appearanceChanged() and call update().
//
// One object serves the application: the first one created (or the one instance() creates
// on first use) registers itself and is the one current() reads.
class AppAppearance : public QObject
{
    Q_OBJECT
public:
    // Takes ownership of system.
    explicit AppAppearance(SystemColorScheme *system, QObject *parent = nullptr);
    ~AppAppearance() override;

    // The application's object, created on first use (on the main thread only; elsewhere it
    // returns the registered object or null).
    static AppAppearance *instance();
    // The appearance to draw with now. Safe from any thread.
    static Appearance current();

    AppearanceSetting setting() const { return m_setting; }
    void setSetting(AppearanceSetting setting);
    // Applies the preference "appearance" as stored in `preferences` (unknown values follow
    // the desktop).
    void applyStoredSetting(const QSettings &preferences);

    Appearance appearance() const { return m_appearance; }
    SystemColorScheme *system() const { return m_system; }

signals:
    // Emitted only when the resolved appearance really changes.
    void appearanceChanged(Appearance appearance);

private:
    void update();

    SystemColorScheme *m_system;
    AppearanceSetting m_setting = AppearanceSetting::System;
    Appearance m_appearance = Appearance::Light;
};
