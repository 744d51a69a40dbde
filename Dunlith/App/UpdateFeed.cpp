/*
 * Reads the feed in one forward pass, collecting version, page and enclosure for the current item
 * and weighing it against the best so far at its end tag. The item's state is reset at each start
 * tag, so nothing carries over from one release to the next. An XML error discards whatever was
 * found before it.
 */
#include "App/UpdateFeed.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace {

bool isVersionName(QStringView name)
{
    return name == u"shortVersionString" || name == u"version";
}

// The whole trimmed text must be a version, otherwise the result is null: for "1.2 beta" the parse
// stops at 3 of 8 characters.
QVersionNumber readVersion(const QString &text)
{
    qsizetype suffix = 0;
    QVersionNumber version = QVersionNumber::fromString(text.trimmed(), &suffix);
    return suffix == text.trimmed().size() ? version : QVersionNumber();
}

} // namespace

std::optional<UpdateFeed::Release> UpdateFeed::newest(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    std::optional<Release> best;
    Release item;
    QUrl enclosure;
    bool inItem = false;
    // "shortVersionString" is the version users see; it wins over "version".
    bool haveShortVersion = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            if (name == u"item") {
                inItem = true;
                item = {};
                enclosure.clear();
                haveShortVersion = false;
            } else if (inItem && name == u"enclosure") {
                enclosure = QUrl(reader.attributes().value(QStringLiteral("url")).toString());
                for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                    // The attributes may come in either order: a short version replaces a plain
                    // one, and once seen it blocks later attributes.
                    if (!isVersionName(attribute.name()) || haveShortVersion)
                        continue;
                    item.version = readVersion(attribute.value().toString());
                    haveShortVersion = attribute.name() == u"shortVersionString";
                }
            } else if (inItem && isVersionName(name)) {
                // Decided before readElementText(), which moves the reader on and with it what
                // `name` views.
                const bool isShort = name == u"shortVersionString";
                const QString text = reader.readElementText();
                if (isShort || !haveShortVersion) {
                    item.version = readVersion(text);
                    haveShortVersion = haveShortVersion || isShort;
                }
            } else if (inItem && name == u"link" && reader.namespaceUri().isEmpty()) {
                // Only a link without a namespace gets here, so an Atom link in the item doesn't
                // become its page.
                item.page = QUrl(reader.readElementText().trimmed());
            }
        } else if (reader.isEndElement() && reader.name() == u"item") {
            inItem = false;
            if (item.page.isEmpty())
                item.page = enclosure;
            // Items without a readable version are dropped, and of equal versions the first one
            // stays.
            if (!item.version.isNull() && (!best || best->version < item.version))
                best = item;
        }
    }
    if (reader.hasError()) {
        throw UpdateFeedError(QCoreApplication::translate("SoftwareUpdater",
                                                          "The update feed isn't readable: %1")
                                  .arg(reader.errorString()));
    }
    return best;
}
