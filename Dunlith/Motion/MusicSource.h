#pragma once

#include "Base/EnumText.h"

#include <QList>
#include <QString>

// Where a video's music comes from.
enum class MusicSource { none, file, elevenLabs, claude };

template <>
struct EnumTexts<MusicSource>
{
    static constexpr std::array<std::pair<MusicSource, const char *>, 4> table {{
        {MusicSource::none, "none"},
        {MusicSource::file, "file"},
        {MusicSource::elevenLabs, "elevenLabs"},
        {MusicSource::claude, "claude"},
    }};
};

QString summary(MusicSource source);

struct MusicLibrary
{
    QString name;
    QString url;
};

// Royalty-free music libraries offered next to the file source.
const QList<MusicLibrary> &musicLibraries();
