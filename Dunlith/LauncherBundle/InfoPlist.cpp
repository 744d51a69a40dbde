#include "LauncherBundle/InfoPlist.h"

#include "Base/Utf8Text.h"
#include "Platform/RegularFile.h"

#include <QFile>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace {

struct PlistFree
{
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

QVariant toVariant(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        return utf8Text(QByteArrayView(text, qsizetype(length)));
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qlonglong(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    default:
        return QVariant();
    }
}

// The binary form's objects are found through the offset table its last 32 bytes place.
struct BinaryTrailer
{
    unsigned offsetSize = 0;
    quint64 objectCount = 0;
    quint64 offsetTable = 0;
};

quint64 bigEndian(const uchar *p, unsigned size)
{
    quint64 value = 0;
    for (unsigned i = 0; i < size; ++i)
        value = value << 8 | p[i];
    return value;
}

std::optional<BinaryTrailer> binaryTrailer(QByteArrayView bytes)
{
    constexpr qsizetype headerSize = 8, trailerSize = 32;
    if (bytes.size() < headerSize + trailerSize)
        return std::nullopt;
    const auto *trailer = reinterpret_cast<const uchar *>(bytes.data()) + bytes.size() - trailerSize;
    const BinaryTrailer found {trailer[6], bigEndian(trailer + 8, 8), bigEndian(trailer + 24, 8)};
    const quint64 tableEnd = quint64(bytes.size() - trailerSize);
    if (found.offsetSize < 1 || found.offsetSize > 8 || found.offsetTable > tableEnd
        || found.objectCount > (tableEnd - found.offsetTable) / found.offsetSize)
        return std::nullopt;
    return found;
}

// The length of the object at `at` that follows its marker's count, and where its content
// begins: a count of 15 is followed by an integer object holding the real one.
std::optional<std::pair<quint64, quint64>> lengthAndStart(QByteArrayView bytes, quint64 at)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const quint64 size = quint64(bytes.size());
    const quint64 count = data[at] & 0x0F;
    if (count != 0x0F)
        return std::pair {count, at + 1};
    if (at + 2 > size || (data[at + 1] & 0xF0) != 0x10 || (data[at + 1] & 0x0F) > 3)
        return std::nullopt;
    const unsigned width = 1U << (data[at + 1] & 0x0F);
    if (at + 2 + width > size)
        return std::nullopt;
    return std::pair {bigEndian(data + at + 2, width), at + 2 + width};
}

// Whether every text of a binary property list (keys and values, ASCII or UTF-16) can be
// checked and none holds U+0000. libplist cuts an ASCII text at that character and aborts
// the program when a UTF-16 key holds it, so such a file is none of ours. The texts checked
// together never exceed the file: objects that overlap cannot make the check long.
bool binaryTextsAreWhole(QByteArrayView bytes)
{
    const auto trailer = binaryTrailer(bytes);
    if (!trailer)
        return false;
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const quint64 size = quint64(bytes.size());
    quint64 textBytes = 0;
    for (quint64 object = 0; object < trailer->objectCount; ++object) {
        const quint64 at = bigEndian(data + trailer->offsetTable + object * trailer->offsetSize, trailer->offsetSize);
        if (at >= size)
            return false;
        const uchar kind = data[at] >> 4;
        if (kind != 0x5 && kind != 0x6)
            continue;
        const auto count = lengthAndStart(bytes, at);
        const unsigned unitSize = kind == 0x5 ? 1 : 2;
        if (!count || count->first > (size - count->second) / unitSize)
            return false;
        const quint64 length = count->first * unitSize;
        textBytes += length;
        if (textBytes > size)
            return false;
        for (quint64 unit = count->second; unit < count->second + length; unit += unitSize) {
            if (data[unit] == 0 && (unitSize == 1 || data[unit + 1] == 0))
                return false;
        }
    }
    return true;
}

// Whether libplist can read every key and text of the file whole. The XML form cannot hold
// U+0000 (libplist refuses "&#0;" and would cut the text at a raw zero byte).
bool textsAreWhole(QByteArrayView bytes)
{
    if (plist_is_binary(bytes.data(), uint32_t(bytes.size())))
        return binaryTextsAreWhole(bytes);
    return !bytes.contains('\0');
}

} // namespace

std::optional<QVariantMap> InfoPlist::read(const QString &path)
{
    // A launcher's property list holds a few keys; a larger file is none of ours.
    constexpr qint64 maxFileBytes = 1024 * 1024;
    const auto bytes = RegularFile::read(path, {.maxBytes = maxFileBytes});
    return bytes ? decode(*bytes) : std::nullopt;
}

std::optional<QVariantMap> InfoPlist::decode(const QByteArray &bytes)
{
    if (bytes.isEmpty() || quint64(bytes.size()) > std::numeric_limits<uint32_t>::max() || !textsAreWhole(bytes))
        return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &raw);
    const PlistPtr root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return std::nullopt;

    QVariantMap map;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(root.get(), &iterator);
    if (!iterator)
        return map;
    for (;;) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root.get(), iterator, &key, &value);
        if (!key)
            break;
        map.insert(utf8Text(key), toVariant(value));
        free(key);
    }
    free(iterator);
    return map;
}

QByteArray InfoPlist::encode(const QList<QPair<QString, QVariant>> &entries)
{
    const PlistPtr dict(plist_new_dict());
    for (const auto &[key, value] : entries) {
        plist_t node = value.typeId() == QMetaType::Bool ? plist_new_bool(value.toBool())
                                                        : plist_new_string(value.toString().toUtf8().constData());
        plist_dict_set_item(dict.get(), key.toUtf8().constData(), node);
    }
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(dict.get(), &xml, &length);
    QByteArray bytes(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return bytes;
}
