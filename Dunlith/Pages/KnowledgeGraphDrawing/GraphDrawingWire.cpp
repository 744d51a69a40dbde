/*
 * Turns sizes, frame descriptions, pointer events and page messages into bytes and back, for the
 * two ends of the drawing channel. The first three go through QDataStream by way of written() and
 * readWhole(), page messages through JSON. The bytes carry no field names or types, so a writer
 * and its reader must agree on the order and width of the fields. Readers give an empty optional,
 * or null for input, when the bytes do not decode, and callers have to check for it.
 */
#include "Pages/KnowledgeGraphDrawing/GraphDrawingWire.h"

#include <QDataStream>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Qt types are laid out differently in different stream versions, so writing and reading both pin
// this one. Changing it changes the format for both ends.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;

template<typename Write>
QByteArray written(Write write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(streamVersion);
    write(stream);
    return bytes;
}

// The value the read gave, when the bytes held exactly one.
template<typename Value, typename Read>
std::optional<Value> readWhole(const QByteArray &bytes, Read read)
{
    QDataStream stream(bytes);
    stream.setVersion(streamVersion);
    Value value = read(stream);
    // A stream keeps its first error, so one check after all the reads covers each of them. A
    // QSize takes 8 bytes: with 7 the status is no longer Ok, with 9 the stream is not at its end,
    // and both are refused.
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return value;
}

// What a pointer event carries across; the wheel's fields stay empty for the mouse.
struct Pointer
{
    // Enums and flags travel as qint32, which fixes their width whatever their type in Qt.
    qint32 type = 0;
    QPointF position;
    qint32 button = 0;
    qint32 buttons = 0;
    qint32 modifiers = 0;
    QPoint angleDelta;
    QPoint pixelDelta;
    qint32 phase = 0;
    bool inverted = false;
};

QDataStream &operator<<(QDataStream &stream, const Pointer &pointer)
{
    return stream << pointer.type << pointer.position << pointer.button << pointer.buttons << pointer.modifiers
                  << pointer.angleDelta << pointer.pixelDelta << pointer.phase << pointer.inverted;
}

// Must read the fields in the order in which operator<< writes them.
QDataStream &operator>>(QDataStream &stream, Pointer &pointer)
{
    return stream >> pointer.type >> pointer.position >> pointer.button >> pointer.buttons >> pointer.modifiers
        >> pointer.angleDelta >> pointer.pixelDelta >> pointer.phase >> pointer.inverted;
}

} // namespace

// input() and toInput() treat whatever passes here and is neither Wheel nor Leave as a mouse event
// and cast or build it as one. A type of another class added here needs its own branch in both.
bool GraphDrawingWire::isPointerInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Leave:
        return true;
    default:
        return false;
    }
}

QByteArray GraphDrawingWire::size(QSize size)
{
    return written([&](QDataStream &stream) { stream << size; });
}

std::optional<QSize> GraphDrawingWire::toSize(const QByteArray &bytes)
{
    return readWhole<QSize>(bytes, [](QDataStream &stream) {
        QSize size;
        stream >> size;
        return size;
    });
}

QByteArray GraphDrawingWire::frame(const Frame &frame)
{
    return written([&](QDataStream &stream) {
        // Cast to types of fixed width, the same ones that toFrame() reads into before converting
        // back.
        stream << frame.pixels << qint64(frame.bytesPerLine) << double(frame.devicePixelRatio);
    });
}

std::optional<GraphDrawingWire::Frame> GraphDrawingWire::toFrame(const QByteArray &bytes)
{
    return readWhole<Frame>(bytes, [](QDataStream &stream) {
        Frame frame;
        qint64 bytesPerLine = 0;
        double ratio = 1;
        stream >> frame.pixels >> bytesPerLine >> ratio;
        frame.bytesPerLine = qsizetype(bytesPerLine);
        frame.devicePixelRatio = ratio;
        return frame;
    });
}

// The value true, for example, crosses as [true], and toPageMessage() takes it out again.
QByteArray GraphDrawingWire::pageMessage(const QJsonValue &body)
{
    // An array holds any value, where a document holds only an object or an array.
    return QJsonDocument(QJsonArray {body}).toJson(QJsonDocument::Compact);
}

std::optional<QJsonValue> GraphDrawingWire::toPageMessage(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Bytes that are not valid JSON give a null document, which is not an array and so ends here
    // too.
    if (!document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().at(0);
}

std::optional<QByteArray> GraphDrawingWire::input(const QEvent &event)
{
    if (!isPointerInput(event.type()))
        return std::nullopt;
    // Leave carries nothing but its type; the other fields cross with their defaults.
    Pointer pointer;
    pointer.type = qint32(event.type());
    // A wheel event has no single button that caused it, so button stays 0.
    if (event.type() == QEvent::Wheel) {
        const auto &wheel = static_cast<const QWheelEvent &>(event);
        pointer.position = wheel.position();
        pointer.buttons = qint32(wheel.buttons().toInt());
        pointer.modifiers = qint32(wheel.modifiers().toInt());
        pointer.angleDelta = wheel.angleDelta();
        pointer.pixelDelta = wheel.pixelDelta();
        pointer.phase = qint32(wheel.phase());
        pointer.inverted = wheel.inverted();
    } else if (event.type() != QEvent::Leave) {
        const auto &mouse = static_cast<const QMouseEvent &>(event);
        pointer.position = mouse.position();
        pointer.button = qint32(mouse.button());
        pointer.buttons = qint32(mouse.buttons().toInt());
        pointer.modifiers = qint32(mouse.modifiers().toInt());
    }
    return written([&](QDataStream &stream) { stream << pointer; });
}

std::unique_ptr<QEvent> GraphDrawingWire::toInput(const QByteArray &bytes)
{
    const std::optional<Pointer> read = readWhole<Pointer>(bytes, [](QDataStream &stream) {
        Pointer pointer;
        stream >> pointer;
        return pointer;
    });
    // The type is a number off the wire: it is checked before an event is built from it.
    if (!read || !isPointerInput(QEvent::Type(read->type)))
        return nullptr;
    const Pointer &pointer = *read;
    const auto type = QEvent::Type(pointer.type);
    const auto buttons = Qt::MouseButtons::fromInt(pointer.buttons);
    const auto modifiers = Qt::KeyboardModifiers::fromInt(pointer.modifiers);
    if (type == QEvent::Leave)
        return std::make_unique<QEvent>(QEvent::Leave);
    if (type == QEvent::Wheel) {
        // A phase outside the enum's range becomes NoScrollPhase: 2 is kept, 9 is not.
        const bool knownPhase = pointer.phase >= Qt::NoScrollPhase && pointer.phase <= Qt::ScrollMomentum;
        // Only the position within the area crosses, so it stands in for the global position as
        // well. The same goes for the mouse event's scene and global positions below.
        return std::make_unique<QWheelEvent>(pointer.position, pointer.position, pointer.pixelDelta,
                                             pointer.angleDelta, buttons, modifiers,
                                             knownPhase ? Qt::ScrollPhase(pointer.phase) : Qt::NoScrollPhase,
                                             pointer.inverted);
    }
    return std::make_unique<QMouseEvent>(type, pointer.position, pointer.position, pointer.position,
                                         Qt::MouseButton(pointer.button), buttons, modifiers);
}
