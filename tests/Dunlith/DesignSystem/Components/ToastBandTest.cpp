/*
 * Shows notices on a real scrolling page and checks the geometry, scrolling and accessibility
 * around them. The band reports its height through a callback, the page turns that into a bottom
 * viewport margin, and the view shrinks so the notice sits below it. Tests let the page settle
 * after each change before measuring, since positions are only meaningful once layout is done.
 * Positions are mostly compared in page coordinates.
 */
#include "DesignSystem/Components/ToastBand.h"

#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/Toast.h"

#include "Common/QtPrinters.h"
#include "Widgets/WidgetTesting.h"

#include <gmock/gmock.h>

#include <QAccessible>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace WidgetTesting;

namespace {

const QString longReason = QStringLiteral("Claude API: Add an Anthropic API key to use this engine, in the engine "
                                          "settings under the form, then generate again.");

// A page as the pages build theirs: a scroll area over a column of buttons, whose notices
// take a band that the view ends above.
class Page : public QScrollArea
{
public:
    Page()
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Created without a parent because setWidget() below hands it to the scroll area, which
        // then owns it and the buttons in it.
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        for (int i = 0; i < 30; ++i) {
            buttons.append(new QPushButton(QStringLiteral("Control %1").arg(i), column));
            layout->addWidget(buttons.last());
        }
        setWidget(column);
        // The height becomes the bottom margin of the viewport, so a band of 80 in this page of
        // 400 leaves a view of 320, and a height of 0 gives the whole page back.
        // setViewportMargins() is protected, which is why the page itself supplies the callback.
        band = std::make_unique<ToastBand>(this, [this](int height) { setViewportMargins(0, 0, 0, height); });
        resize(600, 400);
        show();
        activateWindow();
    }

    void notify(const QString &title, std::optional<QString> message = std::nullopt)
    {
        // The callback is the only place here that clears the band, and the first test relies on
        // it when it clicks the close button.
        band->show(title, std::move(message), KelvoTone::warning, [this] { band->clear(); });
    }

    // The controls the view shows, even in part.
    QList<QPushButton *> controlsInView() const
    {
        QList<QPushButton *> shown;
        for (QPushButton *button : buttons) {
            const QRect at(button->mapTo(viewport(), QPoint(0, 0)), button->size());
            // One shared pixel is enough, so a button cut by the edge of the view is included.
            if (at.intersects(viewport()->rect()))
                shown.append(button);
        }
        return shown;
    }

    QList<QPushButton *> buttons;
    // As a member, the band is destroyed before the QScrollArea base, so the page its callback
    // uses is still a scroll area at that point.
    std::unique_ptr<ToastBand> band;
};

QRect inPage(const QWidget *widget, const QWidget *page)
{
    // The page must be an ancestor of the widget, as mapTo() requires. The result can be compared
    // directly with the viewport's geometry, which is also in page coordinates.
    return {widget->mapTo(page, QPoint(0, 0)), widget->size()};
}

} // namespace

class ToastBandTest : public ComponentTest
{
};

TEST_F(ToastBandTest, TheNoticeTakesABandUnderTheViewAndCoversNoControl)
{
    Page page;
    ASSERT_TRUE(settle(&page));
    page.notify(longReason, QStringLiteral("Showing the local result instead."));
    ASSERT_TRUE(settle(&page));
    Toast *toast = page.band->toast();
    ASSERT_TRUE(toast);
    const QRect notice = inPage(toast, &page);
    EXPECT_TRUE(page.rect().contains(notice));
    // bottom() is the last row inside the rectangle: a view 320 high from row 0 has bottom 319,
    // and a notice right under it starts at 320.
    EXPECT_GE(notice.top(), page.viewport()->geometry().bottom()) << "the view ends above the notice";
    EXPECT_LE(notice.right(), page.viewport()->geometry().right()) << "beside the scroll bar, not over it";
    // Each button is first clipped to the viewport, because the hidden part of a half-scrolled
    // button can lie where the notice is without being drawn.
    for (QPushButton *button : page.controlsInView())
        EXPECT_FALSE(inPage(button, &page).intersected(page.viewport()->geometry()).intersects(notice))
            << button->text().toStdString();
    EXPECT_THAT(clippedTexts(toast), testing::IsEmpty());
    EXPECT_THAT(elidedTexts(toast), testing::IsEmpty()) << "the title's reason reads whole";

    // A smaller window keeps the notice in its band, under the view.
    page.resize(380, 300);
    ASSERT_TRUE(settle(&page));
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(page.rect().contains(inPage(toast, &page)));
    EXPECT_GE(inPage(toast, &page).top(), page.viewport()->geometry().bottom());
    EXPECT_THAT(clippedTexts(toast), testing::IsEmpty());

    toast->closeButton()->click();
    ASSERT_TRUE(settle(&page));
    EXPECT_FALSE(page.band->toast());
    EXPECT_EQ(page.band->height(), 0);
    // With no frame and no horizontal scroll bar, only the band's margin could keep the view from
    // reaching the bottom of the page.
    EXPECT_EQ(page.viewport()->geometry().bottom(), page.contentsRect().bottom()) << "the band goes with the notice";
}

// Listen after a failed preview: the control the user has just used is not pushed out of view
// by the band, and nothing moves when it was in view anyway.
TEST_F(ToastBandTest, TheFocusedControlStaysInViewAndNoOtherMoves)
{
    const struct {
        const char *name;
        int focused;         // index of the focused button, or -1
        bool scrolls;
    } cases[] = {
        {"the last control in view", -1, true},
        {"a control near the top", 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        ASSERT_TRUE(settle(&page));
        // The lowest control in view is the one a band would hide first, so it needs a scroll;
        // button 1 is far enough up to need none.
        QPushButton *focused = c.focused >= 0 ? page.buttons.at(c.focused) : page.controlsInView().constLast();
        const QRect whole(focused->mapTo(page.viewport(), QPoint(0, 0)), focused->size());
        // controlsInView() also returns buttons cut by the edge, so the chosen one must be whole
        // before the notice appears.
        ASSERT_TRUE(page.viewport()->rect().contains(whole));
        focused->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused->hasFocus(); }));
        // Read after the focus is set, so a scroll caused by focusing is not counted as one caused
        // by the notice.
        const int before = page.verticalScrollBar()->value();
        page.notify(QStringLiteral("Voice preview failed"), QStringLiteral("There is no audio output to play it on."));
        ASSERT_TRUE(settle(&page));
        EXPECT_TRUE(fullyInView(focused));
        EXPECT_EQ(page.verticalScrollBar()->value() != before, c.scrolls);
    }
}

TEST_F(ToastBandTest, AShorterNoticeKeepsTheBandSoTheContentStays)
{
    Page page;
    ASSERT_TRUE(settle(&page));
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
    page.notify(longReason, QStringLiteral("Showing the local result instead.\nSwitch to another account, then try "
                                           "again."));
    ASSERT_TRUE(settle(&page));
    const int tall = page.band->height();
    // The band made the view shorter, which raises the scroll maximum by the same amount: a band
    // of 80 adds 80. The page has to go to the new end before the last button is measured.
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
    const QPoint last = page.buttons.constLast()->mapTo(&page, QPoint(0, 0));
    page.notify(QStringLiteral("Prompt saved"));
    ASSERT_TRUE(settle(&page));
    // Were the band to shrink here, the view would grow, the scroll maximum would drop and the
    // value would be pulled down with it, moving the last button.
    EXPECT_EQ(page.band->height(), tall);
    EXPECT_EQ(page.buttons.constLast()->mapTo(&page, QPoint(0, 0)), last);
    EXPECT_GE(inPage(page.band->toast(), &page).top(), page.viewport()->geometry().bottom());
}

// A page that scrolls lists its notice in its tree, beside its view, so a screen reader finds
// it; the notice is a notification (what a screen reader announces as it shows), named by its
// title, with its message.
TEST_F(ToastBandTest, TheNoticeOfAScrollingPageIsInItsTreeAsANotification)
{
    Page page;
    ASSERT_TRUE(settle(&page));
    page.notify(QStringLiteral("Generation failed"), QStringLiteral("Claude is not signed in."));
    ASSERT_TRUE(settle(&page));
    Toast *toast = page.band->toast();
    ASSERT_TRUE(toast);

    QAccessibleInterface *area = QAccessible::queryAccessibleInterface(&page);
    QList<QObject *> listed;
    for (int i = 0; i < area->childCount(); ++i)
        listed.append(area->child(i)->object());
    // value(0) gives null for an empty list, so a page without children fails here instead of
    // crashing.
    EXPECT_EQ(listed.value(0), page.viewport());
    EXPECT_TRUE(listed.contains(toast));
    QAccessibleInterface *notice = QAccessible::queryAccessibleInterface(toast);
    EXPECT_EQ(notice->parent()->object(), &page);
    // Accessible rectangles and childAt() both use screen coordinates, so the centre goes from one
    // to the other unconverted.
    EXPECT_EQ(area->childAt(notice->rect().center().x(), notice->rect().center().y()), notice);
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(notice->text(QAccessible::Name), QStringLiteral("Generation failed"));
    EXPECT_EQ(notice->text(QAccessible::Description), QStringLiteral("Claude is not signed in."));
}
