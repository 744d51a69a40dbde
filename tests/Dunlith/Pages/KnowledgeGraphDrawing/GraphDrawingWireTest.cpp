/*
 * Checks the bytes in which pointer events, sizes, frame descriptions and page messages cross
 * between the program and its drawing process. The tests encode with one GraphDrawingWire function
 * and decode with its counterpart, so the two directions are held against each other. An event
 * that is not pointer input encodes to an empty optional, and bytes that do not fit decode to a
 * null pointer or an empty optional.
 */
#include "Pages/KnowledgeGraphDrawing/GraphDrawingWire.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

TEST(GraphDrawingWire, PointerEventsCrossWithWhatTheyCarry)
{
    // The half pixel shows that positions are not rounded on the way.
    const QPointF at(12.5, 40);
    const QMouseEvent press(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    // button() and buttons() differ here and in the release: a move has no button of its own while
    // the right one is held, and a release names a button that is no longer held. Swapped fields
    // would show.
    const QMouseEvent drag(QEvent::MouseMove, at, at, at, Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    const QMouseEvent release(QEvent::MouseButtonRelease, at, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    const QMouseEvent twice(QEvent::MouseButtonDblClick, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    for (const QMouseEvent *event : {&press, &drag, &release, &twice}) {
        const std::optional<QByteArray> bytes = GraphDrawingWire::input(*event);
        ASSERT_TRUE(bytes) << event->type();
        const std::unique_ptr<QEvent> read = GraphDrawingWire::toInput(*bytes);
        ASSERT_TRUE(read) << event->type();
        // Must hold before the cast below, which is valid only for a mouse event.
        ASSERT_EQ(read->type(), event->type());
        const auto &mouse = static_cast<const QMouseEvent &>(*read);
        EXPECT_EQ(mouse.position(), at);
        EXPECT_EQ(mouse.button(), event->button());
        EXPECT_EQ(mouse.buttons(), event->buttons());
        EXPECT_EQ(mouse.modifiers(), event->modifiers());
    }

    // The two deltas differ in size and sign, so mixing them up would show.
    const QWheelEvent wheel(at, at, QPoint(0, 3), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                            Qt::ScrollUpdate, true);
    const std::unique_ptr<QEvent> read = GraphDrawingWire::toInput(*GraphDrawingWire::input(wheel));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->type(), QEvent::Wheel);
    const auto &turned = static_cast<const QWheelEvent &>(*read);
    EXPECT_EQ(turned.position(), at);
    EXPECT_EQ(turned.angleDelta(), QPoint(0, -120));
    EXPECT_EQ(turned.pixelDelta(), QPoint(0, 3));
    EXPECT_EQ(turned.modifiers(), Qt::ControlModifier);
    EXPECT_EQ(turned.phase(), Qt::ScrollUpdate);
    EXPECT_TRUE(turned.inverted());

    const std::unique_ptr<QEvent> left = GraphDrawingWire::toInput(*GraphDrawingWire::input(QEvent(QEvent::Leave)));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->type(), QEvent::Leave);
}

TEST(GraphDrawingWire, OtherEventsAndBrokenBytesGiveNothing)
{
    EXPECT_FALSE(GraphDrawingWire::input(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier)));
    EXPECT_FALSE(GraphDrawingWire::input(QEvent(QEvent::FocusIn)));

    // A valid message that the cases below spoil in one way each: a byte short, a byte too long,
    // another event type.
    const QByteArray move = *GraphDrawingWire::input(
        QMouseEvent(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    EXPECT_EQ(GraphDrawingWire::toInput(move.chopped(1)), nullptr);
    EXPECT_EQ(GraphDrawingWire::toInput(move + 'x'), nullptr);
    EXPECT_EQ(GraphDrawingWire::toInput({}), nullptr);
    // A key event said to be pointer input is still not taken.
    QByteArray key = move;
    // This counts on the event type standing at byte 3 of the message.
    key[3] = char(QEvent::KeyPress);
    EXPECT_EQ(GraphDrawingWire::toInput(key), nullptr);

    EXPECT_FALSE(GraphDrawingWire::toSize(QByteArrayLiteral("abc")));
    EXPECT_FALSE(GraphDrawingWire::toFrame(GraphDrawingWire::size({3, 4})));
    // Readable JSON text is refused too, since page messages cross in the encoding of
    // pageMessage().
    EXPECT_FALSE(GraphDrawingWire::toPageMessage(QByteArrayLiteral("{\"type\":\"ready\"}")));
    EXPECT_FALSE(GraphDrawingWire::toPageMessage(QByteArrayLiteral("[1,2]")));
}

// The last body is a null value: it must come back as a null, which an empty optional does not
// equal.
TEST(GraphDrawingWire, SmallMessagesCrossUnchanged)
{
    EXPECT_EQ(GraphDrawingWire::toSize(GraphDrawingWire::size({640, 480})), QSize(640, 480));
    // 300 pixels of 4 bytes need 1200 bytes, so the line length of 1216 includes padding that has
    // to survive.
    const GraphDrawingWire::Frame frame {{300, 200}, 1216, 1.5};
    EXPECT_EQ(GraphDrawingWire::toFrame(GraphDrawingWire::frame(frame)), frame);
    // The page may post any value, not only objects.
    for (const QJsonValue &body : {QJsonValue(QJsonObject {{QStringLiteral("type"), QStringLiteral("loaded")}}),
                                   QJsonValue(QStringLiteral("text")), QJsonValue(QJsonArray {1, 2}), QJsonValue()})
        EXPECT_EQ(GraphDrawingWire::toPageMessage(GraphDrawingWire::pageMessage(body)), body);
}

} // namespace
