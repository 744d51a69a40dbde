#include "LauncherBundle/InfoPlist.h"

#include "Platform/RegularFile.h"

#include <QFile>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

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
        return QString::fromUtf8(text, qsizetype(length));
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
    if (bytes.isEmpty() || quint64(bytes.size()) > std::numeric_limits<uint32_t>::max())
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
        map.insert(QString::fromUtf8(key), toVariant(value));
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
