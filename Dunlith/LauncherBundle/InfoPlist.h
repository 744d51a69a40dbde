#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The property list of a launcher bundle (Contents/Info.plist): one dictionary, written as
// XML and read in any property-list form, through libplist.
class InfoPlist
{
public:
    InfoPlist() = delete;

    // The dictionary of the file. Text becomes QString, Booleans bool, integers qlonglong,
    // reals double; any other kind of value is kept as an invalid QVariant, so the key is
    // there but holds nothing usable. Nothing when the file cannot be read, is not a
    // property list, does not hold a dictionary, or holds a key or text with U+0000 in it
    // (which the library cannot give whole).
    static std::optional<QVariantMap> read(const QString &path);
    static std::optional<QVariantMap> decode(const QByteArray &bytes);

    // An XML property list of one dictionary, keys in the given order. Values are text
    // (QString) or Booleans (bool).
    static QByteArray encode(const QList<QPair<QString, QVariant>> &entries);
};
