#include "Platform/Preferences.h"

#include "Platform/AppPaths.h"

std::unique_ptr<QSettings> Preferences::open()
{
    return std::make_unique<QSettings>(AppPaths::preferencesFile(), QSettings::IniFormat);
}

std::unique_ptr<QSettings> Preferences::openLegacy()
{
    return std::make_unique<QSettings>(AppPaths::legacyPreferencesFile(), QSettings::IniFormat);
}
