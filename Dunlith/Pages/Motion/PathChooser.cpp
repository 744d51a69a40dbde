/*
 * Maps the two kinds of path to the shared file dialog: a folder uses its default options, an
 * audio file adds a name filter built from the MIME database.
 */
#include "Pages/Motion/PathChooser.h"

#include "DesignSystem/Components/FileChooser.h"

#include <QFileDialog>
#include <QMimeDatabase>

namespace {

// "Audio (*.mp3 *.wav …)" from every audio type the MIME database knows.
QString audioFilter()
{
    QStringList patterns;
    for (const QMimeType &type : QMimeDatabase().allMimeTypes()) {
        if (type.name().startsWith(QLatin1String("audio/")))
            patterns.append(type.globPatterns());
    }
    // Several MIME types can share a pattern, which would otherwise appear twice in the filter.
    patterns.removeDuplicates();
    return QFileDialog::tr("Audio (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

std::optional<QString> PathChooser::ask(Kind kind, QWidget *parent)
{
    if (kind == Kind::folder)
        return FileChooser::ask({}, parent);
    return FileChooser::ask({.kind = FileChooser::Kind::file, .nameFilter = audioFilter()}, parent);
}
