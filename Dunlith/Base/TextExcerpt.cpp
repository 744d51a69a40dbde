#include "Base/TextExcerpt.h"

namespace {

// Where to end the excerpt: after the last character before `limit` that `isBreak` accepts in
// the second half, or -1.
template <typename Accepts>
qsizetype lastBreak(const QString &text, qsizetype limit, Accepts isBreak)
{
    for (qsizetype i = limit; i > limit / 2; --i) {
        if (isBreak(text.at(i)))
            return i;
    }
    return -1;
}

} // namespace

QString textExcerpt(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype end = lastBreak(text, limit, [](QChar c) { return c == u'\n'; });
    if (end < 0)
        end = lastBreak(text, limit, [](QChar c) { return c.isSpace(); });
    if (end < 0)
        end = text.at(limit).isLowSurrogate() ? limit - 1 : limit;
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end) + u'…';
}
