/*
 * Maps a memory file into the process and copies pictures into and out of it. The process that
 * makes the file calls create, the one handed its descriptor calls adopt, and both then see the
 * same bytes. write puts a picture at the start of the mapping and returns the frame that read
 * needs to find it again. The object owns mapping and descriptor together, and a move hands both
 * on. The memory itself has no lock, so the two sides take turns: GraphDrawingServer waits for
 * frameTaken before it writes again.
 */
#include "Pages/KnowledgeGraphDrawing/GraphFrameBuffer.h"

#include <QPainter>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Has to match pictureFormat: the row length in write and the bounds in read both count on it.
constexpr int bytesPerPixel = 4;
constexpr QImage::Format pictureFormat = QImage::Format_ARGB32_Premultiplied;

// Reads errno, so call it before anything else can change that.
QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1StringView(what), QString::fromLocal8Bit(std::strerror(errno)));
}

tl::expected<uchar *, QString> map(int descriptor, qsizetype size)
{
    // MAP_SHARED makes what one process writes visible to the other; a private mapping would keep
    // it to itself.
    void *bits = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (bits == MAP_FAILED)
        return tl::unexpected(systemError("mmap"));
    return static_cast<uchar *>(bits);
}

} // namespace

tl::expected<GraphFrameBuffer, QString> GraphFrameBuffer::create(qsizetype capacity)
{
    const int descriptor = ::memfd_create("kelvo-graph-frames", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (descriptor < 0)
        return tl::unexpected(systemError("memfd_create"));
    // Sealed at its size: a drawing process that could shrink the file would turn Kelvo AI's
    // next read of a mapped page past the new end into SIGBUS. The seals themselves are
    // sealed too, so it cannot add one that stops Kelvo AI either.
    const bool sized = ::ftruncate(descriptor, capacity) == 0;
    if (!sized || ::fcntl(descriptor, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        // The text is made before close, which may set errno anew.
        const QString error = systemError(sized ? "F_ADD_SEALS" : "ftruncate");
        ::close(descriptor);
        return tl::unexpected(error);
    }
    const tl::expected<uchar *, QString> bits = map(descriptor, capacity);
    if (!bits) {
        ::close(descriptor);
        return tl::unexpected(bits.error());
    }
    return GraphFrameBuffer(descriptor, *bits, capacity);
}

tl::expected<GraphFrameBuffer, QString> GraphFrameBuffer::adopt(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return tl::unexpected(systemError("fstat"));
    if (!S_ISREG(status.st_mode) || status.st_size <= 0)
        return tl::unexpected(QStringLiteral("the frame buffer is not a memory file"));
    const tl::expected<uchar *, QString> bits = map(descriptor, qsizetype(status.st_size));
    if (!bits)
        return tl::unexpected(bits.error());
    // Only here does the descriptor pass to the buffer; after an error it is still the caller's.
    return GraphFrameBuffer(descriptor, *bits, qsizetype(status.st_size));
}

GraphFrameBuffer::GraphFrameBuffer(int descriptor, uchar *bits, qsizetype size)
    : m_descriptor(descriptor), m_bits(bits), m_size(size)
{
}

// The source is left with -1, null and 0, so its destructor unmaps and closes nothing.
GraphFrameBuffer::GraphFrameBuffer(GraphFrameBuffer &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_bits(std::exchange(other.m_bits, nullptr)),
      m_size(std::exchange(other.m_size, 0))
{
}

GraphFrameBuffer &GraphFrameBuffer::operator=(GraphFrameBuffer &&other) noexcept
{
    if (this != &other) {
        release();
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_bits = std::exchange(other.m_bits, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

GraphFrameBuffer::~GraphFrameBuffer()
{
    release();
}

void GraphFrameBuffer::release()
{
    if (m_bits)
        ::munmap(m_bits, size_t(m_size));
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_bits = nullptr;
    m_descriptor = -1;
}

std::optional<GraphDrawingWire::Frame> GraphFrameBuffer::write(const QImage &picture)
{
    // A picture of 800 x 600 pixels has rows of 3200 bytes and needs 1,920,000 bytes in all.
    const GraphDrawingWire::Frame frame {picture.size(), qsizetype(picture.width()) * bytesPerPixel,
                                         picture.devicePixelRatio()};
    if (picture.isNull() || frame.bytesPerLine * picture.height() > m_size)
        return std::nullopt;
    QImage target(m_bits, picture.width(), picture.height(), frame.bytesPerLine, pictureFormat);
    // With equal ratios one pixel lands on one pixel; a picture of ratio 2 drawn on a target of
    // ratio 1 would come out at half its size.
    target.setDevicePixelRatio(picture.devicePixelRatio());
    QPainter painter(&target);
    // Replaces the old pixels, alpha included; the default mode would let the last picture show
    // through transparent parts.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture);
    return frame;
}

QImage GraphFrameBuffer::read(const GraphDrawingWire::Frame &frame, QSize largest) const
{
    const qint64 width = frame.pixels.width();
    const qint64 height = frame.pixels.height();
    // Checked from left to right: a positive width makes bytesPerLine at least 4 before it
    // divides, and dividing m_size avoids a product that could overflow.
    const bool sound = width > 0 && height > 0 && width <= largest.width() && height <= largest.height()
        && frame.bytesPerLine >= width * bytesPerPixel
        && frame.bytesPerLine <= m_size && height <= m_size / frame.bytesPerLine && frame.devicePixelRatio > 0
        && frame.devicePixelRatio <= 16;
    if (!sound || !m_bits)
        return {};
    // The copy outlives the next write, as the QImage around m_bits only borrows the shared
    // memory.
    QImage picture = QImage(m_bits, int(width), int(height), frame.bytesPerLine, pictureFormat).copy();
    picture.setDevicePixelRatio(frame.devicePixelRatio);
    return picture;
}
