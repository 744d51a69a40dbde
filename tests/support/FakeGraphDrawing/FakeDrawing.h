#pragma once

#include "Common/TestPaths.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingProcess.h"

#include <QFile>
#include <QJsonObject>
#include <QStringList>

namespace FakeDrawing {

// The stand-in for kelvo-graph (FakeGraphDrawing.cpp).
inline GraphDrawingProcess::Program program()
{
    return {KelvoTest::programsDir() + QStringLiteral("/fake-graph-drawing"), {}, std::nullopt};
}

// What the stand-in says back: the text of each debug message, and "loaded".
inline QStringList *record(GraphDrawingProcess &process)
{
    auto *said = new QStringList;
    QObject::connect(&process, &GraphDrawingProcess::pageMessage, &process, [said](const QJsonValue &body) {
        const QJsonObject message = body.toObject();
        const QString type = message.value(QStringLiteral("type")).toString();
        said->append(type == QLatin1StringView("debug") ? message.value(QStringLiteral("message")).toString() : type);
    });
    QObject::connect(&process, &QObject::destroyed, [said] { delete said; });
    return said;
}

// Whether a process of this id is gone (or only waits to be reaped).
inline bool isGone(qint64 id)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(id));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = status.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && line.mid(end + 2, 1) == "Z";
}

} // namespace FakeDrawing
