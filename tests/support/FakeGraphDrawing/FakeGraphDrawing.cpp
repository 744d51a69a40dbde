// Stands in for kelvo-graph: speaks its channel and frame buffer without a web engine. It
// says "loaded" at once, answers every message with a debug message naming it, and takes a
// few scripts for orders:
//   "picture"   writes a picture of the last size asked, filled with #336699, and sends it;
//   "crash"     aborts;
//   "exit N"    exits with status N;
//   "child"     starts `sleep 300`, which a crash leaves behind as it would the web
//               engine's processes, and answers with its process id;
//   "flood N"   writes a picture of the last size asked and sends N frames of it without
//               waiting to be told they were taken, the k-th k pixels narrower (the first
//               whole), then says "flooded";
//   "oversized N" sends N frames of the largest picture the buffer holds, as large as the
//               buffer itself, without waiting, then says "flooded".
// Started with --flood N, it floods so at the first size asked, after N oversized frames: a
// stand-in for a kelvo-graph gone wrong, for the window's benchmark. Started with
// --flood-selections N, it sends N "select" messages every 100 ms once it has the graph's data,
// going through its nodes one after the other, none awaiting anything: the page's answer to
// a pointer swept over the graph without end, also for the window's benchmark.
// It quits when the channel closes.
#include "Pages/KnowledgeGraphDrawing/GraphDrawingChannel.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingWire.h"
#include "Pages/KnowledgeGraphDrawing/GraphFrameBuffer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <cmath>
#include <cstdlib>

namespace {

void say(GraphDrawingChannel &channel, const QJsonObject &message)
{
    channel.send(GraphDrawingChannel::Kind::pageMessage, GraphDrawingWire::pageMessage(message));
}

void debug(GraphDrawingChannel &channel, const QString &text)
{
    say(channel, {{QStringLiteral("type"), QStringLiteral("debug")}, {QStringLiteral("message"), text}});
}

// The node ids of a "kelvoGraph.setData({...})" script; none for any other script.
QStringList nodeIds(const QByteArray &script)
{
    static constexpr QByteArrayView call = "kelvoGraph.setData(";
    if (!script.startsWith(call) || !script.endsWith(')'))
        return {};
    const QByteArray data = script.mid(call.size(), script.size() - call.size() - 1);
    QStringList ids;
    for (const QJsonValue node : QJsonDocument::fromJson(data).object().value(QStringLiteral("nodes")).toArray())
        ids.append(node.toObject().value(QStringLiteral("id")).toString());
    return ids;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("channel"), {}, QStringLiteral("descriptor")});
    parser.addOption({QStringLiteral("frames"), {}, QStringLiteral("descriptor")});
    parser.addOption({QStringLiteral("flood"), {}, QStringLiteral("frames")});
    parser.addOption({QStringLiteral("flood-selections"), {}, QStringLiteral("selections")});
    parser.process(app);
    tl::expected<GraphFrameBuffer, QString> frames = GraphFrameBuffer::adopt(parser.value(QStringLiteral("frames")).toInt());
    if (!frames)
        return 2;
    GraphDrawingChannel channel(parser.value(QStringLiteral("channel")).toInt(), &app,
                                GraphDrawingChannel::largestToDrawing);
    QObject::connect(&channel, &GraphDrawingChannel::closed, &app, &QCoreApplication::quit);

    const int floodAtStart = parser.value(QStringLiteral("flood")).toInt();
    QSize size(10, 10);
    const int selectionsPerTick = parser.value(QStringLiteral("flood-selections")).toInt();
    QStringList graphIds;
    qsizetype nextSelected = 0;
    QTimer selecting;
    selecting.setInterval(100);
    QObject::connect(&selecting, &QTimer::timeout, &app, [&] {
        for (int k = 0; k < selectionsPerTick && !graphIds.isEmpty(); ++k) {
            say(channel, {{QStringLiteral("type"), QStringLiteral("select")},
                          {QStringLiteral("id"), graphIds.at(nextSelected++ % graphIds.size())}});
        }
    });
    bool sized = false;
    // Frames sent one after the other, none awaiting its frameTaken.
    const auto flood = [&](int count, bool oversized) {
        using Kind = GraphDrawingChannel::Kind;
        if (oversized) {
            const int side = int(std::sqrt(double(frames->capacity()) / 4));
            for (int k = 0; k < count; ++k)
                channel.send(Kind::frame, GraphDrawingWire::frame({{side, side}, qsizetype(side) * 4, 1}));
        } else {
            QImage picture(size, QImage::Format_ARGB32_Premultiplied);
            picture.fill(QColor(0x33, 0x66, 0x99));
            const std::optional<GraphDrawingWire::Frame> frame = frames->write(picture);
            for (int k = 0; frame && k < count; ++k) {
                const GraphDrawingWire::Frame narrower {{std::max(1, size.width() - k), size.height()}, frame->bytesPerLine,
                                                        frame->devicePixelRatio};
                channel.send(Kind::frame, GraphDrawingWire::frame(narrower));
            }
        }
        debug(channel, QStringLiteral("flooded"));
    };
    QObject::connect(&channel, &GraphDrawingChannel::received, &app,
                     [&](GraphDrawingChannel::Kind kind, const QByteArray &bytes) {
        using Kind = GraphDrawingChannel::Kind;
        switch (kind) {
        case Kind::script: {
            if (selectionsPerTick > 0) {
                if (QStringList ids = nodeIds(bytes); !ids.isEmpty()) {
                    graphIds = std::move(ids);
                    selecting.start();
                }
            }
            const QString script = QString::fromUtf8(bytes);
            if (script == QLatin1StringView("crash"))
                std::abort();
            if (script.startsWith(QLatin1StringView("exit ")))
                std::exit(script.mid(5).toInt());
            if (script == QLatin1StringView("picture")) {
                QImage picture(size, QImage::Format_ARGB32_Premultiplied);
                picture.fill(QColor(0x33, 0x66, 0x99));
                if (const auto frame = frames->write(picture))
                    channel.send(Kind::frame, GraphDrawingWire::frame(*frame));
            } else if (script.startsWith(QLatin1StringView("flood "))) {
                flood(script.mid(6).toInt(), false);
                return;
            } else if (script.startsWith(QLatin1StringView("oversized "))) {
                flood(script.mid(10).toInt(), true);
                return;
            } else if (script == QLatin1StringView("child")) {
                auto *child = new QProcess(&app);
                child->start(QStringLiteral("sleep"), {QStringLiteral("300")});
                child->waitForStarted();
                debug(channel, QStringLiteral("child %1").arg(child->processId()));
                return;
            }
            // The beginning of a long script (a graph's data) is enough to know it by.
            debug(channel, QStringLiteral("script ") + script.left(1000));
            break;
        }
        case Kind::resize:
            size = GraphDrawingWire::toSize(bytes).value_or(size);
            debug(channel, QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height()));
            if (floodAtStart > 0 && !std::exchange(sized, true)) {
                flood(floodAtStart, true);
                flood(floodAtStart, false);
            }
            break;
        case Kind::show:
            debug(channel, QStringLiteral("show"));
            break;
        case Kind::hide:
            debug(channel, QStringLiteral("hide"));
            break;
        case Kind::input: {
            const std::unique_ptr<QEvent> event = GraphDrawingWire::toInput(bytes);
            debug(channel, QStringLiteral("input %1").arg(event ? int(event->type()) : -1));
            break;
        }
        case Kind::frameTaken:
            debug(channel, QStringLiteral("taken"));
            break;
        default:
            break;
        }
    });
    say(channel, {{QStringLiteral("type"), QStringLiteral("loaded")}});
    return app.exec();
}
