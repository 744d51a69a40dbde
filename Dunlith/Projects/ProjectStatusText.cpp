#include "Projects/ProjectStatusText.h"

QString capitalizedStatus(const QString &status)
{
    QString text = status.toLower();
    bool wordStart = true;
    for (QChar &c : text) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        wordStart = c.isSpace();
    }
    return text;
}
