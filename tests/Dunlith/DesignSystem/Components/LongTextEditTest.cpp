#include "DesignSystem/Components/LongTextEdit.h"

#include "Common/QtPrinters.h"
#include "Widgets/WidgetTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

namespace {

class LongTextEditTest : public WidgetTesting::ComponentTest
{
protected:
    LongTextEdit field;

    void SetUp() override
    {
        ComponentTest::SetUp();
        field.resize(600, 400);
        field.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    }

    // Shows the text, waiting while a long one is made away from the window's thread.
    void show(const QString &text)
    {
        QSignalSpy loaded(&field, &LongTextEdit::loaded);
        field.setText(text);
        ASSERT_TRUE(!field.isLoading() || loaded.wait(20000));
    }
    // The text as the field's blocks hold it: after an edit (a character typed and deleted),
    // the field reads it from them.
    QString textOfBlocks()
    {
        field.moveCursor(QTextCursor::End);
        QTest::keyClick(&field, Qt::Key_X);
        QTest::keyClick(&field, Qt::Key_Backspace);
        return field.text();
    }
    QTextBlock block(int number) const { return field.document()->findBlockByNumber(number); }
    void placeCursor(int position)
    {
        QTextCursor cursor = field.textCursor();
        cursor.setPosition(position);
        field.setTextCursor(cursor);
    }
};

// Whatever its line breaks and lines, a text reads back character for character from the
// blocks it was shown in, none of them longer than the field's block, none starting inside a
// character.
TEST_F(LongTextEditTest, ATextReadsBackFromItsBlocksCharacterForCharacter)
{
    const std::pair<const char *, QString> cases[] {
        {"empty", QString()},
        {"every kind of line break", QStringLiteral("one\ntwo\r\nthree\rfour\u2029five\n\n")},
        {"what a plain-text field would change", QStringLiteral("no\u00a0break,\u2028line separator,\ttab")},
        {"a document's own frame marks", QStringLiteral("start\ufdd0framed\ufdd1end\ufdd1")},
        {"one long line of words", QStringLiteral("word ").repeated(5000)},
        {"one long line of accented and paired characters", QStringLiteral("e\u0301\U0001F600").repeated(4000)},
        {"longer than a field shows at once", QStringLiteral("x").repeated(LongTextEdit::shownAtOnce + 9)
                                                   + QStringLiteral("\r\nend")},
    };
    for (const auto &[name, text] : cases) {
        SCOPED_TRACE(name);
        show(text);
        EXPECT_EQ(field.text(), text);
        for (QTextBlock shown = field.document()->firstBlock(); shown.isValid(); shown = shown.next()) {
            EXPECT_LE(shown.text().size(), LongTextEdit::blockLength);
            if (!shown.text().isEmpty()) {
                EXPECT_FALSE(shown.text().front().isLowSurrogate());
                EXPECT_FALSE(shown.text().front().isMark());
            }
        }
        EXPECT_EQ(textOfBlocks(), text);
    }
}

// A line break typed is a line feed, Shift+Return too, and where a long line's blocks meet it
// goes where it was typed; Backspace and Delete there delete the character on the other side,
// as inside one line.
TEST_F(LongTextEditTest, TypingAcrossTheBlocksOfALongLineEditsTheLine)
{
    const QString line = QStringLiteral("word ").repeated(2000);
    show(line);
    ASSERT_GT(field.document()->blockCount(), 2);
    const int second = block(1).position();
    const qsizetype first = block(0).length() - 1;

    placeCursor(second);
    QTest::keyClick(&field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(field.text(), line.left(first) + u'\n' + line.mid(first));
    field.undo();
    EXPECT_EQ(field.text(), line);

    placeCursor(second + 2);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(), line.left(first + 2) + u'\n' + line.mid(first + 2));
    field.undo();

    placeCursor(second);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), line.left(first - 1) + line.mid(first));
    field.undo();
    placeCursor(second - 1);
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_EQ(field.text(), line.left(first) + line.mid(first + 1));
}

// What is copied has no break where a long line's blocks meet, and a long line pasted is held in
// blocks as one given.
TEST_F(LongTextEditTest, CopyAndPasteKeepALongLineOneLine)
{
    const QString line = QStringLiteral("minified,").repeated(1500);
    show(line);
    field.selectAll();
    field.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), line);

    show(QStringLiteral("before\nafter"));
    placeCursor(int(QStringLiteral("before").size()));
    field.paste();
    EXPECT_EQ(field.text(), QStringLiteral("before") + line + QStringLiteral("\nafter"));
    EXPECT_GT(field.document()->blockCount(), 3);
    for (QTextBlock shown = field.document()->firstBlock(); shown.isValid(); shown = shown.next())
        EXPECT_LE(shown.text().size(), 2 * LongTextEdit::blockLength);
}

// A long text is made away from the window's thread: meanwhile the field is empty and read-only
// and gives the text as given; a text given later wins over one still being made.
TEST_F(LongTextEditTest, ALongTextShowsWhenMadeAndTheLastGivenWins)
{
    const QString first = QStringLiteral("first ").repeated(LongTextEdit::shownAtOnce);
    const QString last = QStringLiteral("last\n").repeated(LongTextEdit::shownAtOnce / 2);
    QSignalSpy loaded(&field, &LongTextEdit::loaded);
    field.setText(first);
    EXPECT_TRUE(field.isLoading());
    EXPECT_TRUE(field.isReadOnly());
    EXPECT_EQ(field.text(), first);
    field.setText(last);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_FALSE(field.isLoading());
    EXPECT_FALSE(field.isReadOnly());
    EXPECT_EQ(field.document()->blockCount(), LongTextEdit::shownAtOnce / 2 + 1);
    EXPECT_EQ(textOfBlocks(), last);
    EXPECT_EQ(loaded.count(), 1);
}

// A field fitted to its text is as tall as a short text, without scrolling, and no taller than
// its maximum for a long one, which scrolls within.
TEST_F(LongTextEditTest, AFittedFieldIsAsTallAsItsTextUpToItsMaximum)
{
    field.setFittedHeight(300);
    show(QStringLiteral("one line\nand a second"));
    const int shortHeight = field.heightForWidth(600);
    EXPECT_LT(shortHeight, 300);
    EXPECT_GE(shortHeight, 2 * field.fontMetrics().lineSpacing());
    field.resize(600, shortHeight);
    EXPECT_EQ(field.verticalScrollBar()->maximum(), 0);

    show(QStringLiteral("word ").repeated(50'000));
    EXPECT_EQ(field.heightForWidth(600), 300);
}

} // namespace
