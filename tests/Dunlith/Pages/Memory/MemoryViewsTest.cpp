/*
 * Checks how reliability counts and session records turn into geometry, text and labels. The bar,
 * its label and the session texts are tested mostly through static functions on plain values, so
 * exact numbers and strings can be compared without showing a window. Widgets are built where the
 * result depends on a constructed object, and one test lays a summary out in a shown page because
 * line wrapping needs a real width. The tests share no data; each builds its own input.
 */
#include "DesignSystem/Components/KelvoLabel.h"
#include "Pages/Memory/ReliabilityBadge.h"
#include "Pages/Memory/ReliabilityBar.h"
#include "Pages/Memory/SessionSummary.h"

#include "Common/QtPrinters.h"
#include "Widgets/WidgetTesting.h"

#include <QVBoxLayout>

using namespace WidgetTesting;

class MemoryViews : public ComponentTest
{
};

namespace {
// One expected piece of the bar: its grade, its left edge and its width, in the same units as the
// total width given to segments().
struct Expected
{
    Reliability grade;
    qreal x;
    qreal width;
};

void expectSegments(const QList<ReliabilityBar::Segment> &segments, const std::vector<Expected> &expected)
{
    // The assertion guards the indexing below. It ends this helper only, so a calling test still
    // goes on to its next check. The index streamed after each expectation tells which segment was
    // wrong.
    ASSERT_EQ(segments.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(segments[qsizetype(i)].grade, expected[i].grade) << i;
        // Positions and widths come from divisions, so they are compared within a tiny tolerance
        // instead of exactly.
        EXPECT_NEAR(segments[qsizetype(i)].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(segments[qsizetype(i)].width, expected[i].width, 1e-9) << i;
    }
}
} // namespace

TEST_F(MemoryViews, ReliabilityBarSegmentWidths)
{
    // A small share still shows 4 wide; the large one is not shrunk to make room.
    expectSegments(ReliabilityBar::segments({{Reliability::Verified, 1}, {Reliability::Inferred, 999}}, 300),
                   {{Reliability::Verified, 0, 4}, {Reliability::Inferred, 6, 999 * 300.0 / 1000 - 2}});
    // A lone grade gets the full 300 less the gap of 2 that follows each segment, hence 298. In
    // the case above, 1 of 1000 would be 0.3 wide and is raised to 4, so the next piece starts at
    // 4 + 2 = 6.
    expectSegments(ReliabilityBar::segments({{Reliability::Outdated, 5}}, 300), {{Reliability::Outdated, 0, 298}});
    // Fixed order verified, inferred, needs review, outdated; zero and negative counts drop out.
    expectSegments(ReliabilityBar::segments({{Reliability::Outdated, 1},
                                             {Reliability::NeedsReview, 1},
                                             {Reliability::Verified, 2},
                                             {Reliability::Inferred, 0}},
                                            400),
                   {{Reliability::Verified, 0, 198}, {Reliability::NeedsReview, 200, 98}, {Reliability::Outdated, 300, 98}});
    // No counts and a total of zero both give an empty list, so the minimum width of 4 never
    // conjures a segment for a grade that has no items.
    EXPECT_TRUE(ReliabilityBar::segments({}, 300).isEmpty());
    EXPECT_TRUE(ReliabilityBar::segments({{Reliability::Verified, 0}}, 300).isEmpty());
}

TEST_F(MemoryViews, ReliabilityBarLabelListsEveryCountZeroIncluded)
{
    // Unlike the segments, the spoken text keeps a count of zero, so the two functions must not
    // share one filter.
    EXPECT_EQ(ReliabilityBar::accessibleLabel({{Reliability::Verified, 3}, {Reliability::Inferred, 0}}),
              QStringLiteral("3 Verified, 0 Inferred"));
    EXPECT_EQ(ReliabilityBar::accessibleLabel({}), QString());
    ReliabilityBar bar({{Reliability::NeedsReview, 2}});
    // The constructor has to set the accessible name itself; the test makes no further call before
    // reading it.
    EXPECT_EQ(bar.accessibleName(), QStringLiteral("2 Needs Review"));
    EXPECT_EQ(bar.sizeHint().height(), 6);
}

TEST_F(MemoryViews, ReliabilityBadgeTextToneAndSymbol)
{
    struct Case
    {
        Reliability grade;
        const char *text;
        KelvoTone tone;
        const char *symbol;
    };
    const Case cases[] = {
        {Reliability::Verified, "Verified", KelvoTone::success, "checkmark"},
        {Reliability::Inferred, "Inferred", KelvoTone::info, ""},
        {Reliability::NeedsReview, "Needs Review", KelvoTone::warning, ""},
        {Reliability::Outdated, "Outdated", KelvoTone::neutral, ""},
    };
    // Only the verified grade carries a symbol. The others expect an empty string, so a symbol
    // added to one of them fails here.
    for (const Case &c : cases) {
        ReliabilityBadge badge(c.grade);
        EXPECT_EQ(badge.shownText(), QString::fromUtf8(c.text));
        EXPECT_EQ(badge.tone(), c.tone);
        EXPECT_EQ(badge.symbol(), QString::fromUtf8(c.symbol));
    }
}

TEST_F(MemoryViews, SessionSummaryTexts)
{
    EXPECT_EQ(SessionSummary::filesText({QStringLiteral("a.cpp")}), QStringLiteral("1 file: a.cpp"));
    // The name containing %2 guards against building the text with chained arg() calls, where a
    // later argument would replace the marker inside the file name. It also shows the plural form.
    EXPECT_EQ(SessionSummary::filesText({QStringLiteral("a.cpp"), QStringLiteral("b.h"), QStringLiteral("%2.txt")}),
              QStringLiteral("3 files: a.cpp, b.h, %2.txt"));
    EXPECT_EQ(SessionSummary::decisionsText({QStringLiteral("Use WAL"), QStringLiteral("Drop v1")}),
              QStringLiteral("Decisions: Use WAL · Drop v1"));
}

TEST_F(MemoryViews, SessionSummaryShowsFilesAndDecisionsOnlyWhenThereAreAny)
{
    // With both lists left empty the labels are not created at all, so callers must be ready for a
    // null pointer rather than a hidden label.
    KelvoSession bare;
    bare.client = QStringLiteral("Claude Code");
    bare.startedAt = QDateTime::currentDateTime();
    bare.summary = QStringLiteral("Refactored the store");
    SessionSummary plain(bare);
    EXPECT_EQ(plain.filesLabel(), nullptr);
    EXPECT_EQ(plain.decisionsLabel(), nullptr);
    EXPECT_EQ(plain.summaryLabel()->shownText(), bare.summary);

    KelvoSession full = bare;
    full.filesChanged = {QStringLiteral("x.cpp")};
    full.decisions = {QStringLiteral("Keep it")};
    SessionSummary detailed(full);
    // These stop the test on a null label, since the text check below dereferences the pointer.
    ASSERT_NE(detailed.filesLabel(), nullptr);
    ASSERT_NE(detailed.decisionsLabel(), nullptr);
    EXPECT_EQ(detailed.filesLabel()->shownText(), QStringLiteral("1 file: x.cpp"));
}

TEST_F(MemoryViews, ALongFileListIsCutAfterTwoLinesButTheSummaryIsNot)
{
    KelvoSession session;
    session.client = QStringLiteral("Claude Desktop");
    session.startedAt = QDateTime::currentDateTime();
    session.summary = QStringLiteral("A long summary of the work that was done during this session, which "
                                     "goes on for quite a while so that it needs several lines to be shown.");
    // Forty paths are far more than two lines can hold at the page width of 260, so the cut must
    // happen.
    for (int i = 0; i < 40; ++i)
        session.filesChanged << QStringLiteral("Dunlith/Pages/Projects/File%1.cpp").arg(i);
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    // Adding the summary to the layout makes the page its parent, so the page on the stack deletes
    // it at the end of the test.
    auto *summary = new SessionSummary(session);
    layout->addWidget(summary);
    page.resize(260, 600);
    // Showing the page runs the layout; before that the labels have no final width to wrap their
    // text to.
    page.show();

    KelvoLabel *files = summary->filesLabel();
    const QStringList fileLines = files->lines(files->width());
    // Exactly two lines must remain, and the assertion also keeps last() away from an empty list.
    ASSERT_EQ(fileLines.size(), 2);
    EXPECT_TRUE(fileLines.last().endsWith(QChar(0x2026)));
    // The label must be at least as tall as its text needs at this width, or the second line would
    // be clipped.
    EXPECT_GE(files->height(), files->heightForWidth(files->width()));

    KelvoLabel *text = summary->summaryLabel();
    const QStringList summaryLines = text->lines(text->width());
    EXPECT_GT(summaryLines.size(), 2);
    // Joining the wrapped lines must give back the complete sentence, which proves that no word
    // was dropped or replaced by an ellipsis.
    EXPECT_EQ(summaryLines.join(QLatin1Char(' ')).simplified(), session.summary);
}
