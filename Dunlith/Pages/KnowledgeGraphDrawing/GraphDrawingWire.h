#pragma once

#include <QByteArray>
#include <QEvent>
#include <QJsonValue>
#include <QSize>

#include <memory>
#include <optional>

// The bytes of the small messages of GraphDrawingChannel, written the same by both ends.
// Reading gives nothing for bytes that are not a whole message of the kind asked for.
class GraphDrawingWire
{
public:
    // Where a picture lies at the start of the frame buffer.
    struct Frame
    {
        QSize pixels;
        qsizetype bytesPerLine = 0;
        qreal devicePixelRatio = 1;

        bool operator==(const Frame &) const = default;
    };

    GraphDrawingWire() = delete;

    static QByteArray size(QSize size);
    static std::optional<QSize> toSize(const QByteArray &bytes);

    static QByteArray frame(const Frame &frame);
    static std::optional<Frame> toFrame(const QByteArray &bytes);

    // Any JSON value the page posted, an object or not.
    static QByteArray pageMessage(const QJsonValue &body);
    static std::optional<QJsonValue> toPageMessage(const QByteArray &bytes);

    // The pointer over the graph: a press, release, double click or move of the mouse, the
    // wheel, the pointer leaving.
    static bool isPointerInput(QEvent::Type type);
    // None for an event that is not pointer input.
    static std::optional<QByteArray> input(const QEvent &event);
    static std::unique_ptr<QEvent> toInput(const QByteArray &bytes);
};
