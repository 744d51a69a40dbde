#pragma once

#include "Base/EnumText.h"

#include <QString>
#include <QStringList>

// Automatic backups: the frequency choices, their default folder and the rotation that
// keeps the newest automatic backups of a folder.
class AutoBackup
{
public:
    AutoBackup() = delete;

    // Listing order; stored as "off", "daily", "weekly". Any other stored text is no valid
    // choice, which callers treat as Off.
    enum class Frequency { Off, Daily, Weekly };

    // The preferences of the automatic backups, shared by the check and the settings.
    static constexpr const char *frequencyKey = "autoBackupFrequency";
    static constexpr const char *folderKey = "autoBackupFolder";
    static constexpr const char *lastKey = "autoBackupLast";
    static constexpr const char *errorKey = "autoBackupError";
    // The files the last automatic backup left out as unreadable, with why; removed by a
    // backup that left nothing out.
    static constexpr const char *leftOutKey = "autoBackupLeftOut";
    // How many automatic backups a folder keeps.
    static constexpr int keptBackups = 7;

    // "Off", "Every day", "Every week", translated.
    static QString title(Frequency frequency);

    // <data home>/KelvoAI/Backups/Automatic
    static QString defaultFolder();

    // Moves to the trash every automatic backup of `folder` beyond the `keep` newest (by
    // their manifests' creation time) and returns their paths, moved or not (a failed
    // move is skipped). Backups that the automatic job did not write, folders without a
    // readable manifest and other entries stay; an unreadable folder prunes nothing.
    static QStringList prune(const QString &folder, int keep);
};

template <>
struct EnumTexts<AutoBackup::Frequency>
{
    static constexpr std::array<std::pair<AutoBackup::Frequency, const char *>, 3> table {{
        {AutoBackup::Frequency::Off, "off"},
        {AutoBackup::Frequency::Daily, "daily"},
        {AutoBackup::Frequency::Weekly, "weekly"},
    }};
};
