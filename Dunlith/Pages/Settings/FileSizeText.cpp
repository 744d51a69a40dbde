/*
 * Sums the sizes in bytes and formats once; a folder adds nothing, a link counts its target's
 * size.
 */
#include "Pages/Settings/FileSizeText.h"

#include "DesignSystem/Tokens/KelvoFormat.h"

#include <QFileInfo>

QString fileSize(const QStringList &paths)
{
    qint64 total = 0;
    for (const QString &path : paths) {
        const QFileInfo file(path);
        if (file.isFile())
            total += file.size();
    }
    return KelvoFormat::byteCount(total);
}
