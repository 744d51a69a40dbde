/*
 * Checks the shared memory through which drawn pictures reach the program. One side creates the
 * buffer and the other adopts a duplicate of its descriptor; write() stores a picture and returns
 * the Frame that describes it, and read() turns that Frame back into an image. read() also takes
 * the size that was drawn and gives a null image when the Frame does not fit it or the buffer. The
 * memory's size must stay fixed for whoever holds the descriptor.
 */
#include "Pages/KnowledgeGraphDrawing/GraphFrameBuffer.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(GraphFrameBuffer, APictureWrittenByTheDrawingProcessIsReadByKelvoAI)
{
    tl::expected<GraphFrameBuffer, QString> kelvo = GraphFrameBuffer::create();
    ASSERT_TRUE(kelvo) << kelvo.error().toStdString();
    // The duplicate is a second descriptor for the same memory, as another process would hold.
    tl::expected<GraphFrameBuffer, QString> drawing = GraphFrameBuffer::adopt(::dup(kelvo->descriptor()));
    ASSERT_TRUE(drawing) << drawing.error().toStdString();

    // As the web view gives it: RGBA, see-through where nothing is drawn, on a HiDPI screen.
    QImage picture(64, 48, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds uninitialised memory, so the clear background has to be filled in.
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(8, 8, 20, 10, QColor(200, 120, 40));
    // Set after painting: at a ratio of 2 the painter would have doubled the rectangle's
    // coordinates.
    picture.setDevicePixelRatio(2);
    const std::optional<GraphDrawingWire::Frame> frame = drawing->write(picture);
    ASSERT_TRUE(frame);

    const QImage read = kelvo->read(*frame, {64, 48});
    EXPECT_EQ(read.size(), QSize(64, 48));
    EXPECT_EQ(read.devicePixelRatio(), 2);
    // Images of different formats do not compare equal, so the expected one is converted to the
    // format read() gives.
    EXPECT_EQ(read, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(read.pixelColor(0, 0).alpha(), 0);
}

TEST(GraphFrameBuffer, AFrameThatDescribesMoreThanTheBufferHoldsOrThanWasDrawnReadsAsNothing)
{
    // 4096 bytes hold exactly 32 lines of 128 bytes, so a 33rd line (4224 bytes) is past the end.
    tl::expected<GraphFrameBuffer, QString> buffer = GraphFrameBuffer::create(4096);
    ASSERT_TRUE(buffer);
    // In the overflow case a line needs 2^30 * 4 = 2^32 bytes, which is 0 in 32 bits. The last two
    // cases take only 328 bytes and fit the buffer, so it is the drawn size of 40x40 that rules
    // them out.
    const struct
    {
        const char *what;
        GraphDrawingWire::Frame frame;
    } cases[] = {
        {"fits", {{32, 32}, 128, 1}},
        {"empty", {{0, 10}, 0, 1}},
        {"lines shorter than the width", {{32, 8}, 64, 1}},
        {"past the end", {{32, 33}, 128, 1}},
        {"negative line length", {{2, 2}, -8, 1}},
        {"an overflowing product", {{1 << 30, 1 << 30}, qsizetype(1) << 32, 1}},
        {"no pixel ratio", {{8, 8}, 32, 0}},
        {"wider than drawn", {{41, 2}, 164, 1}},
        {"taller than drawn", {{2, 41}, 8, 1}},
    };
    for (const auto &[what, frame] : cases)
        EXPECT_EQ(buffer->read(frame, {40, 40}).isNull(), std::string_view(what) != "fits") << what;
}

TEST(GraphFrameBuffer, APictureLargerThanTheBufferIsNotWritten)
{
    tl::expected<GraphFrameBuffer, QString> buffer = GraphFrameBuffer::create(4096);
    ASSERT_TRUE(buffer);
    // 33 * 32 * 4 is 4224 bytes, while the 32x32 picture below fills the 4096 exactly.
    EXPECT_FALSE(buffer->write(QImage(33, 32, QImage::Format_ARGB32_Premultiplied)));
    EXPECT_TRUE(buffer->write(QImage(32, 32, QImage::Format_ARGB32_Premultiplied)));
}

TEST(GraphFrameBuffer, TheDrawingProcessCannotChangeTheBuffersSize)
{
    tl::expected<GraphFrameBuffer, QString> kelvo = GraphFrameBuffer::create(1 << 20);
    ASSERT_TRUE(kelvo);
    tl::expected<GraphFrameBuffer, QString> drawing = GraphFrameBuffer::adopt(::dup(kelvo->descriptor()));
    ASSERT_TRUE(drawing);
    // Seals belong to the memory file and not to a descriptor, so they bind this duplicate too.
    // They matter because touching a mapping past the end of a shortened file raises SIGBUS in the
    // reader.
    const int descriptor = drawing->descriptor();
    const struct
    {
        const char *what;
        std::function<int()> attempt;
    } cases[] = {
        {"shrink to nothing", [&] { return ::ftruncate(descriptor, 0); }},
        {"shrink by a page", [&] { return ::ftruncate(descriptor, (1 << 20) - 4096); }},
        {"grow", [&] { return ::ftruncate(descriptor, 2 << 20); }},
        {"grow by allocating", [&] { return ::fallocate(descriptor, 0, 0, 2 << 20); }},
        {"add a seal of its own", [&] { return ::fcntl(descriptor, F_ADD_SEALS, F_SEAL_WRITE); }},
    };
    for (const auto &[what, attempt] : cases) {
        // Cleared each time, so that an EPERM left by the case before cannot pass for this one.
        errno = 0;
        EXPECT_EQ(attempt(), -1) << what;
        EXPECT_EQ(errno, EPERM) << what;
    }
    struct stat status {};
    ASSERT_EQ(::fstat(descriptor, &status), 0);
    EXPECT_EQ(status.st_size, 1 << 20);

    // Kelvo AI still reads the last row of the buffer it mapped.
    QImage picture(256, 1024, QImage::Format_ARGB32_Premultiplied);
    // 256 * 1024 * 4 bytes is 1 << 20, the whole buffer, so pixel (255, 1023) is its last four
    // bytes.
    picture.fill(QColor(0x33, 0x66, 0x99));
    const std::optional<GraphDrawingWire::Frame> frame = drawing->write(picture);
    ASSERT_TRUE(frame);
    EXPECT_EQ(kelvo->read(*frame, picture.size()).pixelColor(255, 1023), QColor(0x33, 0x66, 0x99));
}

TEST(GraphFrameBuffer, OnlyAMemoryFileIsAdopted)
{
    EXPECT_FALSE(GraphFrameBuffer::adopt(-1));
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // A pipe is an open descriptor, so adopt() has to look at its kind and not only whether it is
    // valid.
    EXPECT_FALSE(GraphFrameBuffer::adopt(pipe[0]));
    ::close(pipe[0]);
    ::close(pipe[1]);
}

} // namespace
