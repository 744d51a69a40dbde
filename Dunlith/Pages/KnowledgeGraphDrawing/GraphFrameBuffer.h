#pragma once

#include "Pages/KnowledgeGraphDrawing/GraphDrawingWire.h"

#include <QImage>
#include <QString>

#include <tl/expected.hpp>

// The memory through which the drawing process hands Kelvo AI its pictures of the graph: a
// memory file that both processes map, holding one picture at its start. Its pages are
// only taken as a picture is written, so its size is a bound, not a cost. Its size is sealed:
// neither process can shrink or grow it. Gone with the last process that maps it.
class GraphFrameBuffer
{
public:
    // Room for a picture of 8192 x 8192 pixels of 4 bytes.
    static constexpr qsizetype standardCapacity = qsizetype(256) << 20;

    // A new buffer, made on Kelvo AI's side; its descriptor goes to the drawing process.
    static tl::expected<GraphFrameBuffer, QString> create(qsizetype capacity = standardCapacity);
    // The buffer of a descriptor this process was given.
    static tl::expected<GraphFrameBuffer, QString> adopt(int descriptor);

    GraphFrameBuffer(GraphFrameBuffer &&other) noexcept;
    GraphFrameBuffer &operator=(GraphFrameBuffer &&other) noexcept;
    GraphFrameBuffer(const GraphFrameBuffer &) = delete;
    GraphFrameBuffer &operator=(const GraphFrameBuffer &) = delete;
    ~GraphFrameBuffer();

    int descriptor() const { return m_descriptor; }
    qsizetype capacity() const { return m_size; }

    // Writes a picture at the start of the buffer, as premultiplied ARGB; none when it does
    // not fit.
    std::optional<GraphDrawingWire::Frame> write(const QImage &picture);
    // A copy of the picture a frame message describes, of its size only; a null image when
    // the message describes more than the buffer holds, or a picture wider or taller than
    // `largest` (pixels): more than was asked to be drawn.
    QImage read(const GraphDrawingWire::Frame &frame, QSize largest) const;

private:
    GraphFrameBuffer(int descriptor, uchar *bits, qsizetype size);
    void release();

    int m_descriptor = -1;
    uchar *m_bits = nullptr;
    qsizetype m_size = 0;
};
