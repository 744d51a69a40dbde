/*
 * Checks the measured limits that a storyboard must keep: scene length for the pace, words on
 * screen, words spoken, and the length of the closing scene. The word counter is tested first
 * because the text and voice limits rest on it. The problem table then compares complete
 * sentences, so wording, rounding and order are all fixed here. The last test covers the request
 * that is built from such sentences.
 */
#include "Motion/MotionTiming.h"

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The texts are empty by default, so a scene made from two times can only break a length rule.
MotionScene scene(double start, double end, const QString &onScreen = {}, const QString &voice = {})
{
    MotionScene s;
    s.start = start;
    s.end = end;
    s.onScreenText = onScreen;
    s.voiceover = voice;
    return s;
}

// A long enough closing scene, so that only the scene under test can fail.
MotionScene closing(double start)
{
    // Four seconds is above the 3.5 s minimum of a closing scene and below the lowest pace limit,
    // 5 s.
    return scene(start, start + 4);
}

} // namespace

TEST(MotionTiming, Words)
{
    struct Case
    {
        const char16_t *text;
        qsizetype words;
    };
    // A piece between white space counts when it holds a letter or a number. "Go → now — !" has
    // five pieces, but the arrow, the dash and the exclamation mark do not count, which leaves 2.
    // Emoji do not count either, while a fraction sign and digits of other scripts do. A no-break
    // space separates words like any other space.
    const Case cases[] = {
        {u"", 0},
        {u"Plan your week", 3},
        {u"3.5 x2 don't", 3},
        {u"Go \u2192 now \u2014 !", 2},
        {u"\U0001F680 \U0001F525\u2728", 0},
        {u"one\ttwo\nthree\u00A0four", 4},
        {u"  spaced   out  ", 2},
        {u"caf\u0065\u0301 \u0661\u0662", 2},
        {u"\u00BD", 1},
    };
    // The texts are UTF-16 literals so that the escapes give exact characters; the message prints
    // the text that failed.
    for (const Case &c : cases)
        EXPECT_EQ(MotionTiming::words(QString::fromUtf16(c.text)), c.words) << QString::fromUtf16(c.text).toStdString();
}

TEST(MotionTiming, ProblemsTable)
{
    struct Case
    {
        const char *label;
        QList<MotionScene> storyboard;
        // Sets the longest scene: 10 s for calm, 7 s for dynamic and 5 s for punchy. Reaching the
        // limit exactly is allowed, as the 7 s case shows.
        MotionPace pace;
        // Whole sentences in the order they are reported; an empty list means the storyboard
        // passes.
        QStringList problems;
    };
    // The text limit is the time left after 1 s, divided by 0.3 s and rounded up: 2 s gives 1 /
    // 0.3 = 3.33, so 4 words. It does not go below 0. The voice limit stays at 1 even for 0.3 s or
    // a negative duration. A label, the text between " · " marks, is free when the scene just
    // before showed it: "Brand · Share it" counts 2 words after "Brand · Plan your week".
    // Durations are printed to one decimal, so 6.25 reads 6.3 and 0.04 reads 0.
    const Case cases[] = {
        {"empty storyboard", {}, MotionPace::dynamic, {}},
        {"7 s dynamic passes", {scene(0, 7)}, MotionPace::dynamic, {}},
        {"7.1 s dynamic", {scene(0, 7.1)}, MotionPace::dynamic, {"Scene 1 lasts 7.1 s, over the 7 s limit of a dynamic video."}},
        {"calm limit", {scene(0, 10.5)}, MotionPace::calm, {"Scene 1 lasts 10.5 s, over the 10 s limit of a calm video."}},
        {"punchy limit", {scene(0, 6.25)}, MotionPace::punchy, {"Scene 1 lasts 6.3 s, over the 5 s limit of a punchy video."}},
        {"six words in 2 s",
         {scene(0, 4), scene(4, 6, "One two three four five six"), closing(6)},
         MotionPace::dynamic,
         {"Scene 2 shows 6 words in 2 s; at 0.3 s per word plus 1 s it fits at most 4."}},
        {"four words in 2 s", {scene(0, 4), scene(4, 6, "One two three four"), closing(6)}, MotionPace::dynamic, {}},
        {"nine voice words in 3 s",
         {scene(0, 3, {}, "one two three four five six seven eight nine"), closing(3)},
         MotionPace::dynamic,
         {"Scene 1 voiceover has 9 words in 3 s; it fits at most 7."}},
        {"seven voice words in 3 s", {scene(0, 3, {}, "one two three four five six seven"), closing(3)}, MotionPace::dynamic, {}},
        {"0.3 s scene, one word", {scene(0, 0.3, {}, "Go")}, MotionPace::dynamic, {}},
        {"0.3 s scene, two words", {scene(0, 0.3, {}, "Go now")}, MotionPace::dynamic,
         {"Scene 1 voiceover has 2 words in 0.3 s; it fits at most 1."}},
        {"repeated label counts once",
         {scene(0, 1.5, QString::fromUtf8("Brand · Plan your week")), scene(1.5, 2.5, QString::fromUtf8("Brand · Share it")),
          closing(2.5)},
         MotionPace::dynamic,
         {"Scene 1 shows 4 words in 1.5 s; at 0.3 s per word plus 1 s it fits at most 2.",
          "Scene 2 shows 2 words in 1 s; at 0.3 s per word plus 1 s it fits at most 0."}},
        {"label two scenes back counts again",
         {scene(0, 4, "Brand"), scene(4, 7, "Other"), scene(7, 7.5, "Brand"), closing(7.5)},
         MotionPace::dynamic,
         {"Scene 3 shows 1 words in 0.5 s; at 0.3 s per word plus 1 s it fits at most 0."}},
        {"line break inside a label separates words only",
         {scene(0, 1.5, "Plan\nyour week"), closing(1.5)},
         MotionPace::dynamic,
         {"Scene 1 shows 3 words in 1.5 s; at 0.3 s per word plus 1 s it fits at most 2."}},
        {"label with a line break at its edge is a new label",
         {scene(0, 4, "Brand"), scene(4, 4.5, QString::fromUtf8("Brand\n · x")), closing(4.5)},
         MotionPace::dynamic,
         {"Scene 2 shows 2 words in 0.5 s; at 0.3 s per word plus 1 s it fits at most 0."}},
        {"canonically equal labels are one",
         {scene(0, 4, QString::fromUtf16(u"Caf\u00E9")), scene(4, 4.5, QString::fromUtf16(u"Cafe\u0301")), closing(4.5)},
         MotionPace::dynamic,
         {}},
        {"emoji only", {scene(0, 0.2, QString::fromUtf16(u"\U0001F680 \u00B7 \u2192"), QString::fromUtf16(u"\U0001F525 !"))},
         MotionPace::dynamic, {}},
        {"negative duration",
         {scene(5, 4, "Word", "two words")},
         MotionPace::dynamic,
         {"Scene 1 shows 1 words in -1 s; at 0.3 s per word plus 1 s it fits at most 0.",
          "Scene 1 voiceover has 2 words in -1 s; it fits at most 1."}},
        {"short closing scene", {scene(0, 3), scene(3, 5), scene(5, 7.5)}, MotionPace::dynamic,
         {"The last scene lasts 2.5 s; it needs at least 3.5 s."}},
        {"one short scene is no closing scene", {scene(0, 1)}, MotionPace::dynamic, {}},
        {"sentence order",
         {scene(0, 7.5, "a b c d e f g h i j k l m n o p q r s t u v w x y z",
                "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
                "seventeen eighteen nineteen twenty"),
          scene(7.5, 7.54)},
         MotionPace::dynamic,
         {"Scene 1 lasts 7.5 s, over the 7 s limit of a dynamic video.",
          "Scene 1 shows 26 words in 7.5 s; at 0.3 s per word plus 1 s it fits at most 22.",
          "Scene 1 voiceover has 20 words in 7.5 s; it fits at most 18.",
          "The last scene lasts 0 s; it needs at least 3.5 s."}},
    };
    // Within a scene the order is length, text, voice; the closing scene comes last. That last
    // check needs at least two scenes, which is why a single scene of 1 s passes.
    for (const Case &c : cases)
        EXPECT_EQ(MotionTiming::problems(c.storyboard, c.pace), c.problems) << c.label;
}

TEST(MotionTiming, RepairRequestOfTwoProblems)
{
    // Each problem becomes one dashed line between a fixed opening and a fixed instruction. The
    // text speaks of "your answer above", so it only makes sense as a follow-up to that answer.
    EXPECT_EQ(MotionTiming::repairRequest({"Scene 1 is long.", "Scene 2 is wordy."}),
              "Your answer above fails these measured checks:\n"
              "- Scene 1 is long.\n"
              "- Scene 2 is wordy.\n"
              "Fix them by cutting words or splitting scenes, keeping the video's total length, its facts and "
              "everything that passes. Update the storyboard, the voiceover script and the prompt so they agree, "
              "then return the whole corrected answer.");
}
