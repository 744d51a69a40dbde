/*
 * Picks an English phrase for a status, then translates it. Exact statuses are tried first and
 * their class second, so 404 gives "not found" while 418 falls through to "client error".
 */
#include "Prompts/HttpReasonPhrase.h"

#include <QCoreApplication>

namespace {

// QT_TRANSLATE_NOOP marks the text for the translation tools and yields it unchanged. Its context
// has to stay the one httpReasonPhrase() passes to translate(), or the lookup misses and the
// English text is shown.
const char *phraseSource(int status)
{
    switch (status) {
    case 400: return QT_TRANSLATE_NOOP("HttpReasonPhrase", "bad request");
    case 401: return QT_TRANSLATE_NOOP("HttpReasonPhrase", "unauthorized");
    case 403: return QT_TRANSLATE_NOOP("HttpReasonPhrase", "forbidden");
    case 404: return QT_TRANSLATE_NOOP("HttpReasonPhrase", "not found");
    case 408: return QT_TRANSLATE_NOOP("HttpReasonPhrase", "request timed out");
    case 413: return QT_TRANSLATE_NOOP("HttpReasonPhrase", "request too large");
    case 429: return QT_TRANSLATE_NOOP("HttpReasonPhrase", "too many requests");
    case 500: return QT_TRANSLATE_NOOP("HttpReasonPhrase", "internal server error");
    case 502: return QT_TRANSLATE_NOOP("HttpReasonPhrase", "bad gateway");
    case 503: return QT_TRANSLATE_NOOP("HttpReasonPhrase", "service unavailable");
    case 504: return QT_TRANSLATE_NOOP("HttpReasonPhrase", "gateway timed out");
    default: break;
    }
    if (status >= 100 && status < 200)
        return QT_TRANSLATE_NOOP("HttpReasonPhrase", "informational");
    if (status >= 200 && status < 300)
        return QT_TRANSLATE_NOOP("HttpReasonPhrase", "success");
    if (status >= 300 && status < 400)
        return QT_TRANSLATE_NOOP("HttpReasonPhrase", "redirected");
    if (status >= 400 && status < 500)
        return QT_TRANSLATE_NOOP("HttpReasonPhrase", "client error");
    if (status >= 500 && status < 600)
        return QT_TRANSLATE_NOOP("HttpReasonPhrase", "server error");
    // Whatever lies outside 100 to 599 ends here, 0 included.
    return QT_TRANSLATE_NOOP("HttpReasonPhrase", "no response");
}

} // namespace

QString httpReasonPhrase(int status)
{
    return QCoreApplication::translate("HttpReasonPhrase", phraseSource(status));
}
