#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCharFormat>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class KelvoColor;
class QTextDocument;

// A plain-text field, or a read-only view, for a text of any size and any line length.
//
// A plain-text field lays out a whole block as soon as any of it shows, and a block is a line
// of the text: one line of a megabyte (a pasted log, minified JSON) holds the window for a
// second. Here no block made from a text is longer than blockLength: a longer line is held as
// several blocks joined by soft breaks, which wrap as the line itself would and which text()
// leaves out. So only the lines in view are laid out, whatever the text's lines.
//
// A text longer than shownAtOnce is made into a document away from the window's thread:
// meanwhile the field is empty and read-only (isLoading()), then loaded() says it shows.
//
// text() gives back the given text character for character until it is edited. After an
// edit it gives the text as it shows: each line break that came with the text keeps its own
// form (a carriage return and line feed stays both), and a line break typed with Return or
// Shift+Return is a line feed. Copying gives the selection without soft breaks, and pasting a
// long line splits it into blocks as well.
//
// Use setText() and text(), never the plain text functions of the base class, which know
// nothing of soft breaks.
class LongTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    // The longest block made from a line: a few screens of text at most.
    static constexpr qsizetype blockLength = 4096;
    // Texts up to this length are shown within the call.
    static constexpr qsizetype shownAtOnce = 100'000;

    // Text in one character format.
    struct Run
    {
        QString text;
        QTextCharFormat format {};
    };
    using Runs = QList<Run>;
    // Makes the runs to show; it may run on another thread, so it holds copies of what it
    // reads. Away from the window's thread it is given a stop, set once its runs are no longer
    // wanted (another text given, the field gone): it may then give up early.
    using RunsMaker = std::function<Runs(const std::atomic_bool *stop)>;

    explicit LongTextEdit(QWidget *parent = nullptr);
    ~LongTextEdit() override;
    // A read-only view in a font and a colour token that follows the appearance, drawn over
    // what lies under it: no frame, no background of its own.
    static LongTextEdit *view(const QFont &font, const KelvoColor &color, QWidget *parent = nullptr);

    void setText(const QString &text);
    // Shows styled runs, made by `make`: within the call when `length` (the length of the
    // text they come from) is at most shownAtOnce, otherwise away from the window's thread.
    // text() then gives what shows.
    void setRuns(qsizetype length, RunsMaker make);
    // Shows inline Markdown with the styles of its runs (KelvoFormat), parsed away from the
    // window's thread when long.
    void setMarkdown(const QString &markdown);
    QString text() const;
    // A long text's document is being made: the field is empty and read-only until then.
    bool isLoading() const { return bool(m_stop); }

    // Makes the field as tall as its text needs at its width, up to `maximum` pixels, past
    // which it scrolls; 0 (the default) leaves its height to its layout. Only the blocks
    // within that height are measured.
    void setFittedHeight(int maximum);
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // The text last given shows (after a long one was made away from the window's thread).
    void loaded();
    // The user changed the text (typed, deleted, pasted, undid), not setText() or setRuns().
    void edited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void changeEvent(QEvent *event) override;

private:
    struct MadeDocument;

    void showDocument(std::unique_ptr<QTextDocument> made);
    void followEdits(QTextDocument *document);
    void load(qsizetype length, RunsMaker make);
    void stopLoading();
    void insertLineBreak();
    bool deleteAcrossSoftBreak(QKeyEvent *event);
    // The text from position `from` to `to` of the document, soft breaks left out.
    QString textBetween(int from, int to) const;
    int fittedHeight(int width) const;

    // The text as given, or as last read from the document; none after an edit until read.
    mutable std::optional<QString> m_text;
    // Set while the field writes its own document, whose changes are then no edits.
    bool m_writing = false;
    // The stop of the document being made away from the window's thread; none otherwise.
    std::shared_ptr<std::atomic_bool> m_stop;
    // Whether the text shown was given whole (setText), not made from runs.
    bool m_given = true;
    bool m_readOnlyBeforeLoading = false;
    QString m_placeholderBeforeLoading;
    int m_fittedMaximum = 0;
    struct FittedHeight
    {
        int width = -1;
        int revision = -1;
        const QTextDocument *document = nullptr;
        int height = 0;
    };
    mutable FittedHeight m_fitted;
};
