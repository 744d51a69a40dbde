/*
 * Converts dashboard layouts to and from JSON, checking strictly on the way in. Decoding parses
 * the bytes, then descends from the root through layouts to widgets; small typed readers fetch the
 * keys, and the first problem found throws through fail, so no partial result gets out. Repeated
 * ids are replaced only after everything is read. Encoding walks the same tree in the other
 * direction and checks nothing.
 */
#include "Dashboards/DashboardFile.h"

#include "Base/KelvoError.h"
#include "Base/UuidText.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Being noreturn lets the readers use a value right after its check, such as dereferencing an
// optional.
[[noreturn]] void fail(const QString &why)
{
    throw KelvoError(QCoreApplication::translate("DashboardFile", "The dashboard layouts file is invalid: %1").arg(why));
}

QJsonValue required(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1StringView(key));
    // Only an absent key reads as undefined. A key holding null passes here, and the typed readers
    // then reject it as the wrong type.
    if (value.isUndefined())
        fail(QCoreApplication::translate("DashboardFile", "“%1” is missing.").arg(QLatin1StringView(key)));
    return value;
}

QString requiredText(const QJsonObject &object, const char *key)
{
    const QJsonValue value = required(object, key);
    if (!value.isString())
        fail(QCoreApplication::translate("DashboardFile", "“%1” is not a text.").arg(QLatin1StringView(key)));
    return value.toString();
}

QJsonArray requiredArray(const QJsonObject &object, const char *key)
{
    const QJsonValue value = required(object, key);
    if (!value.isArray())
        fail(QCoreApplication::translate("DashboardFile", "“%1” is not an array.").arg(QLatin1StringView(key)));
    return value.toArray();
}

QJsonObject asObject(const QJsonValue &value, const char *what)
{
    if (!value.isObject())
        fail(QCoreApplication::translate("DashboardFile", "a %1 is not an object.").arg(QLatin1StringView(what)));
    return value.toObject();
}

QUuid requiredUuid(const QJsonObject &object, const char *key)
{
    const QString text = requiredText(object, key);
    const std::optional<QUuid> id = UuidText::read(text);
    if (!id)
        fail(QCoreApplication::translate("DashboardFile", "“%1” is not a UUID: %2").arg(QLatin1StringView(key), text));
    return *id;
}

template <typename E>
E requiredCase(const QJsonObject &object, const char *key)
{
    const QString text = requiredText(object, key);
    const std::optional<E> value = fromRaw<E>(text);
    if (!value)
        fail(QCoreApplication::translate("DashboardFile", "“%1” names nothing known: %2").arg(QLatin1StringView(key), text));
    return *value;
}

WidgetInstance readWidget(const QJsonValue &value)
{
    const QJsonObject object = asObject(value, "widget");
    // Braced initialization evaluates left to right, so with several bad keys the first in the
    // order id, kind, size is the one reported.
    return {requiredUuid(object, "id"), requiredCase<WidgetKind>(object, "kind"),
            requiredCase<BentoSize>(object, "size")};
}

DashboardLayout readLayout(const QJsonValue &value)
{
    const QJsonObject object = asObject(value, "layout");
    DashboardLayout layout {requiredUuid(object, "id"), requiredText(object, "name"), {}};
    for (const QJsonValue &widget : requiredArray(object, "widgets"))
        layout.widgets.append(readWidget(widget));
    return layout;
}

// A fresh id for every id already taken.
void makeUnique(QUuid &id, QSet<QUuid> &taken)
{
    // A new id is checked as well before it is recorded. The first holder keeps its id and later
    // ones change: A, A becomes A, B.
    while (taken.contains(id))
        id = QUuid::createUuid();
    taken.insert(id);
}

QJsonObject widgetObject(const WidgetInstance &widget)
{
    return {{QStringLiteral("id"), UuidText::write(widget.id)},
            {QStringLiteral("kind"), toRaw(widget.kind)},
            {QStringLiteral("size"), toRaw(widget.size)}};
}

QJsonObject layoutObject(const DashboardLayout &layout)
{
    QJsonArray widgets;
    for (const WidgetInstance &widget : layout.widgets)
        widgets.append(widgetObject(widget));
    return {{QStringLiteral("id"), UuidText::write(layout.id)},
            {QStringLiteral("name"), layout.name},
            {QStringLiteral("widgets"), widgets}};
}

} // namespace

DashboardFile DashboardFile::decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        fail(error.errorString());
    // Valid JSON can also have an array at its root, which has no keys to read.
    if (!document.isObject())
        fail(QCoreApplication::translate("DashboardFile", "the file is not a JSON object."));
    const QJsonObject object = document.object();

    DashboardFile file;
    for (const QJsonValue &layout : requiredArray(object, "layouts"))
        file.layouts.append(readLayout(layout));
    // The active id is not matched against the layouts here; it may name none of them and decoding
    // still succeeds.
    file.activeID = requiredUuid(object, "activeID");

    // Layout ids share one set, while each layout starts with an empty set for its widgets, so two
    // layouts may hold widgets with the same id. The later duplicate is the one renumbered, so
    // activeID goes on naming the first layout that had it.
    QSet<QUuid> layoutIds;
    for (DashboardLayout &layout : file.layouts) {
        makeUnique(layout.id, layoutIds);
        QSet<QUuid> widgetIds;
        for (WidgetInstance &widget : layout.widgets)
            makeUnique(widget.id, widgetIds);
    }
    return file;
}

QByteArray DashboardFile::encode() const
{
    QJsonArray list;
    for (const DashboardLayout &layout : layouts)
        list.append(layoutObject(layout));
    const QJsonObject object {{QStringLiteral("layouts"), list}, {QStringLiteral("activeID"), UuidText::write(activeID)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
