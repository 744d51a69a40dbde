#include "Platform/Preferences.h"

#include "Platform/AppPaths.h"

#include <QtConcurrent/QtConcurrentRun>

std::unique_ptr<QSettings> Preferences::open()
{
    return std::make_unique<QSettings>(AppPaths::preferencesFile(), QSettings::IniFormat);
}

std::unique_ptr<QSettings> Preferences::openLegacy()
{
    return std::make_unique<QSettings>(AppPaths::legacyPreferencesFile(), QSettings::IniFormat);
}

QFuture<void> Preferences::saveInBackground(const QSettings &settings, QThreadPool &pool)
{
    return QtConcurrent::run(&pool, [file = settings.fileName(), format = settings.format()] {
        QSettings(file, format).sync();
    });
}
