#pragma once

#include "Base/KelvoError.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

#include <optional>

// An update feed: an RSS appcast whose items each announce one release, with its version
// (a "shortVersionString" or "version" element, or the attribute of that name on the
// item's enclosure) and the page to get it from (the item's link, else the enclosure's url).
class UpdateFeed
{
public:
    struct Release
    {
        QVersionNumber version {};
        QUrl page {};
        bool operator==(const Release &) const = default;
    };

    UpdateFeed() = delete;

    // The newest release the feed announces; none when it announces no readable one.
    // Throws UpdateFeedError when the bytes are not XML.
    static std::optional<Release> newest(const QByteArray &xml);
};

class UpdateFeedError : public KelvoError
{
public:
    using KelvoError::KelvoError;
    void raise() const override { throw *this; }
    UpdateFeedError *clone() const override { return new UpdateFeedError(*this); }
};
