#include "KelvoCore/ContextItem.h"

#include "Base/Graphemes.h"
#include "KelvoCore/PlainText.h"

#include <algorithm>

namespace {

constexpr QLatin1StringView itemOpening {"- **"};
constexpr QLatin1StringView titleClosing {"**"};
constexpr QLatin1StringView idOpening {" `id:"};
constexpr QLatin1StringView idClosing {"`"};
constexpr QLatin1StringView bodyOpening {"\n  "};
constexpr QLatin1StringView lineIndent {"  "};
constexpr QLatin1StringView tagsOpening {" ("};
constexpr QLatin1StringView tagSeparator {", "};
constexpr QLatin1StringView tagsClosing {")"};
constexpr qsizetype shownIdLength = 8;

QString toText(QStringView text)
{
    return text.toString();
}

QString toText(QByteArrayView utf8)
{
    return QString::fromUtf8(utf8);
}

QStringView trimmed(QStringView text)
{
    return text.trimmed();
}

QByteArrayView trimmed(QByteArrayView utf8)
{
    return trimmedUtf8(utf8);
}

// Verified and outdated memories get no tag.
QLatin1StringView reliabilityTag(Reliability reliability)
{
    switch (reliability) {
    case Reliability::Inferred: return QLatin1StringView("inferred");
    case Reliability::NeedsReview: return QLatin1StringView("needs review");
    default: return {};
    }
}

// The stored status with its underscore written as a space; an open task and a task without
// a status get no tag.
QLatin1StringView statusTag(NodeKind kind, const std::optional<TaskStatus> &status)
{
    if (kind != NodeKind::Task || !status)
        return {};
    switch (*status) {
    case TaskStatus::InProgress: return QLatin1StringView("in progress");
    case TaskStatus::Done: return QLatin1StringView("done");
    default: return {};
    }
}

// " (first, second)", " (one)" or nothing; written by `add`, which takes each piece in order.
template <typename Add>
void writeTags(QLatin1StringView first, QLatin1StringView second, Add add)
{
    if (first.isEmpty() && second.isEmpty())
        return;
    add(tagsOpening);
    add(first);
    if (!first.isEmpty() && !second.isEmpty())
        add(tagSeparator);
    add(second);
    add(tagsClosing);
}

} // namespace

template <typename Text>
QString ContextItem<Text>::render() const
{
    QString item = itemOpening + toText(title) + titleClosing;
    writeTags(reliabilityTag(reliability), statusTag(kind, taskStatus),
              [&](QLatin1StringView piece) { item += piece; });
    item += idOpening + graphemePrefix(toText(id), shownIdLength) + idClosing;
    QString trimmed = toText(body).trimmed();
    if (!trimmed.isEmpty())
        item += bodyOpening + trimmed.replace(QLatin1Char('\n'), bodyOpening);
    return item;
}

template <typename Text>
std::optional<qsizetype> ContextItem<Text>::plainGraphemes() const
{
    const Text trimmedBody = trimmed(body);
    const std::optional<qsizetype> titleCount = ::plainGraphemes(title);
    const std::optional<qsizetype> idCount = ::plainGraphemes(id);
    const std::optional<qsizetype> bodyCount = ::plainGraphemes(trimmedBody);
    if (!titleCount || !idCount || !bodyCount)
        return std::nullopt;
    // Below U+0300 only a carriage return and the line feed after it make one character,
    // and no piece of the item's own ends with the one or starts with the other: the item
    // counts what its pieces count. A body's line break gains an indent of two spaces.
    qsizetype count = itemOpening.size() + *titleCount + titleClosing.size() + idOpening.size()
                      + std::min(*idCount, shownIdLength) + idClosing.size();
    writeTags(reliabilityTag(reliability), statusTag(kind, taskStatus),
              [&](QLatin1StringView piece) { count += piece.size(); });
    if (!trimmedBody.isEmpty())
        count += bodyOpening.size() + *bodyCount + lineIndent.size() * lineFeeds(trimmedBody);
    return count;
}

template <typename Text>
qsizetype ContextItem<Text>::graphemes() const
{
    if (const std::optional<qsizetype> plain = plainGraphemes())
        return *plain;
    return graphemeCount(render());
}

template struct ContextItem<QStringView>;
template struct ContextItem<QByteArrayView>;
