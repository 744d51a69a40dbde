#include "DesignSystem/Components/LongTextEdit.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFormat.h"

#include <QFutureWatcher>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// What stands between a block and the one before it in the text. Kept in the block's format,
// so that undo and redo bring it back with the block. A block without it follows a line feed:
// a block made by Return is one. A document makes a block at U+FDD0 and U+FDD1 too (its frame
// marks), so they are breaks of their own kinds, or they would come back as line feeds.
enum class Break { lineFeed, soft, carriageReturnLineFeed, carriageReturn, paragraphSeparator, frameStart, frameEnd };
constexpr int breakProperty = QTextFormat::UserProperty + 0x4c54;

QTextBlockFormat formatAfter(Break kind)
{
    QTextBlockFormat format;
    if (kind != Break::lineFeed)
        format.setProperty(breakProperty, int(kind));
    return format;
}

Break breakBefore(const QTextBlock &block)
{
    return Break(block.blockFormat().intProperty(breakProperty));
}

QStringView breakText(Break kind)
{
    switch (kind) {
    case Break::lineFeed: return u"\n";
    case Break::soft: return {};
    case Break::carriageReturnLineFeed: return u"\r\n";
    case Break::carriageReturn: return u"\r";
    case Break::paragraphSeparator: return u"\u2029";
    case Break::frameStart: return u"\ufdd0";
    case Break::frameEnd: return u"\ufdd1";
    }
    return {};
}

// Whether a block must not end just before position i: a character is not parted from its
// accents, the halves of a surrogate pair, or the parts of a joined sequence.
bool joinsPrevious(QStringView line, qsizetype i)
{
    const QChar next = line.at(i);
    return next.isLowSurrogate() || next.isMark() || next == u'\u200d' || line.at(i - 1) == u'\u200d';
}

// Where to end a block that has room for `room` more characters of a longer line: after the
// last white space in the room's second half, where the line would wrap anyway; else at the
// room's end, moved back to a character's start. 0 when nothing of the room can be used.
qsizetype cutWithin(QStringView line, qsizetype room)
{
    for (qsizetype i = room; i > room / 2; --i) {
        if (line.at(i - 1).isSpace())
            return i;
    }
    qsizetype cut = room;
    while (cut > 0 && joinsPrevious(line, cut))
        --cut;
    return cut;
}

// Writes text at a cursor: each line break as a block of its kind, a long line as soft-joined
// blocks of at most LongTextEdit::blockLength characters.
class BlockWriter
{
public:
    explicit BlockWriter(QTextCursor &cursor, const std::atomic_bool *stop = nullptr)
        : m_cursor(cursor), m_blockLength(cursor.positionInBlock()), m_stop(stop)
    {
    }

    // False once stopped.
    bool write(QStringView text, const QTextCharFormat &format)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const std::optional<Break> found = breakAt(text.at(i));
            if (!found)
                continue;
            writeLine(text.sliced(start, i - start), format);
            Break kind = *found;
            if (kind == Break::carriageReturn) {
                kind = i + 1 < text.size() && text.at(i + 1) == u'\n' ? Break::carriageReturnLineFeed
                                                                       : Break::carriageReturn;
                if (kind == Break::carriageReturnLineFeed)
                    ++i;
            }
            m_cursor.insertBlock(formatAfter(kind), format);
            m_blockLength = 0;
            start = i + 1;
            if (stopped())
                return false;
        }
        writeLine(text.sliced(start), format);
        return !stopped();
    }

private:
    // The break a character makes in a document; none for a character that stays in its block.
    static std::optional<Break> breakAt(QChar c)
    {
        switch (c.unicode()) {
        case u'\n': return Break::lineFeed;
        case u'\r': return Break::carriageReturn;
        case QChar::ParagraphSeparator: return Break::paragraphSeparator;
        case 0xfdd0: return Break::frameStart;
        case 0xfdd1: return Break::frameEnd;
        default: return std::nullopt;
        }
    }

    void writeLine(QStringView line, const QTextCharFormat &format)
    {
        while (m_blockLength + line.size() > LongTextEdit::blockLength && !stopped()) {
            qsizetype cut = cutWithin(line, LongTextEdit::blockLength - m_blockLength);
            if (cut == 0 && m_blockLength == 0)
                cut = LongTextEdit::blockLength;
            if (cut > 0)
                m_cursor.insertText(line.first(cut).toString(), format);
            m_cursor.insertBlock(formatAfter(Break::soft), format);
            m_blockLength = 0;
            line = line.sliced(cut);
        }
        if (!line.isEmpty()) {
            m_cursor.insertText(line.toString(), format);
            m_blockLength += line.size();
        }
    }

    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

    QTextCursor &m_cursor;
    qsizetype m_blockLength;
    const std::atomic_bool *m_stop;
};

// Long texts are made into documents on threads of their own, never the global pool's: the
// quit waits for that pool, and its other jobs (usage, accounts, extensions) would wait behind
// a megabyte of Markdown. A job no longer wanted stops at its stop.
QThreadPool &makingPool()
{
    static QThreadPool pool;
    return pool;
}

// A document of the runs, without layout or undo; none when stopped.
std::unique_ptr<QTextDocument> makeDocument(const LongTextEdit::Runs &runs, const std::atomic_bool *stop)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    BlockWriter writer(cursor, stop);
    for (const LongTextEdit::Run &run : runs) {
        if (!writer.write(run.text, run.format))
            return nullptr;
    }
    cursor.endEditBlock();
    return document;
}

} // namespace

// A document made away from the window's thread, handed over once; one nobody took goes with
// the window's next turn.
struct LongTextEdit::MadeDocument
{
    std::unique_ptr<QTextDocument> document;

    ~MadeDocument()
    {
        if (document)
            document.release()->deleteLater();
    }
};

LongTextEdit::LongTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    followEdits(document());
}

void LongTextEdit::followEdits(QTextDocument *document)
{
    connect(document, &QTextDocument::contentsChange, this, [this] {
        if (m_writing)
            return;
        m_text.reset();
        emit edited();
    });
}

LongTextEdit *LongTextEdit::view(const QFont &font, const KelvoColor &color, QWidget *parent)
{
    auto *view = new LongTextEdit(parent);
    view->setReadOnly(true);
    view->setUndoRedoEnabled(false);
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false);
    view->setFont(font);
    const auto recolor = [view, color = &color] {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Text, color->color());
        view->setPalette(palette);
    };
    recolor();
    KelvoPainting::followAppearance(view, recolor);
    return view;
}

LongTextEdit::~LongTextEdit()
{
    if (m_stop)
        m_stop->store(true);
}

void LongTextEdit::setText(const QString &text)
{
    m_text = text;
    m_given = true;
    load(text.size(), [text](const std::atomic_bool *) { return Runs {{text}}; });
}

void LongTextEdit::setRuns(qsizetype length, RunsMaker make)
{
    m_text.reset();
    m_given = false;
    load(length, std::move(make));
}

void LongTextEdit::setMarkdown(const QString &markdown)
{
    setRuns(markdown.size(), [markdown, formats = KelvoFormat::runFormats()](const std::atomic_bool *stop) {
        Runs runs;
        for (const TextRun &run : KelvoFormat::markdown(markdown, stop).runs)
            runs.append({run.text, formats.of(run)});
        return runs;
    });
}

QString LongTextEdit::text() const
{
    if (!m_text)
        m_text = textBetween(0, document()->characterCount() - 1);
    return *m_text;
}

void LongTextEdit::load(qsizetype length, RunsMaker make)
{
    stopLoading();
    if (length <= shownAtOnce) {
        showDocument(makeDocument(make(nullptr), nullptr));
        return;
    }
    showDocument(makeDocument({}, nullptr));
    m_readOnlyBeforeLoading = isReadOnly();
    m_placeholderBeforeLoading = placeholderText();
    setReadOnly(true);
    setPlaceholderText(tr("Loading…"));
    auto stop = std::make_shared<std::atomic_bool>(false);
    m_stop = stop;
    QThread *home = thread();
    const QFuture<std::shared_ptr<MadeDocument>> making = QtConcurrent::run(&makingPool(), [make = std::move(make), stop, home] {
        auto made = std::make_shared<MadeDocument>();
        try {
            made->document = makeDocument(make(stop.get()), stop.get());
        } catch (const std::exception &) {
            // Out of memory: nothing shows, and the text is still the one given.
            made->document.reset();
        }
        if (made->document)
            made->document->moveToThread(home);
        return made;
    });
    auto *watcher = new QFutureWatcher<std::shared_ptr<MadeDocument>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, stop] {
        watcher->deleteLater();
        if (stop != m_stop)
            return;
        const std::shared_ptr<MadeDocument> made = watcher->result();
        stopLoading();
        if (made->document)
            showDocument(std::move(made->document));
        emit loaded();
    });
    watcher->setFuture(making);
}

void LongTextEdit::stopLoading()
{
    if (!m_stop)
        return;
    m_stop->store(true);
    m_stop.reset();
    setReadOnly(m_readOnlyBeforeLoading);
    setPlaceholderText(m_placeholderBeforeLoading);
}

void LongTextEdit::showDocument(std::unique_ptr<QTextDocument> made)
{
    QTextDocument *previous = document();
    made->setDefaultFont(previous->defaultFont());
    made->setDocumentMargin(previous->documentMargin());
    made->setDefaultTextOption(previous->defaultTextOption());
    made->setUndoRedoEnabled(previous->isUndoRedoEnabled());
    made->setDocumentLayout(new QPlainTextDocumentLayout(made.get()));
    made->setParent(this);
    // The base class deletes the document it made itself; the later ones are this field's.
    const bool previousIsOurs = previous->parent() == this;
    QTextDocument *shown = made.release();
    {
        const QScopedValueRollback writing(m_writing, true);
        setDocument(shown);
    }
    followEdits(shown);
    connect(shown, &QTextDocument::contentsChanged, this, [this] {
        if (m_fittedMaximum > 0)
            updateGeometry();
    });
    if (previousIsOurs)
        delete previous;
    if (!m_given)
        m_text.reset();
    updateGeometry();
}

void LongTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly()
        && (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator))) {
        insertLineBreak();
        event->accept();
        return;
    }
    if (!isReadOnly() && deleteAcrossSoftBreak(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// A line break typed is a line feed, Shift+Return too (the base class would write a line
// separator, U+2028, into the text), and never takes the soft break of the block it splits.
void LongTextEdit::insertLineBreak()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertBlock(formatAfter(Break::lineFeed));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Backspace at the start of a block that a soft break joins to the one before deletes that
// block's last character, and Delete at the end of a block that a soft break joins to the next
// deletes the next one's first, as they would inside one line: the soft break itself is no
// character of the text.
bool LongTextEdit::deleteAcrossSoftBreak(QKeyEvent *event)
{
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return false;
    const QTextBlock block = cursor.block();
    const bool backspace = event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
    if (backspace && cursor.atBlockStart() && breakBefore(block) == Break::soft && block.previous().length() > 1) {
        QTextCursor before(block.previous());
        before.movePosition(QTextCursor::EndOfBlock);
        before.deletePreviousChar();
        return true;
    }
    const QTextBlock next = block.next();
    if (event->matches(QKeySequence::Delete) && cursor.atBlockEnd() && next.isValid()
        && breakBefore(next) == Break::soft && next.length() > 1) {
        QTextCursor(next).deleteChar();
        return true;
    }
    return false;
}

QMimeData *LongTextEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void LongTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source || !source->hasText())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    BlockWriter(cursor).write(source->text(), cursor.charFormat());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

QString LongTextEdit::textBetween(int from, int to) const
{
    QString text;
    text.reserve(to - from);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from)
            text += breakText(breakBefore(block));
        const QString blockText = block.text();
        const qsizetype start = std::max(from - block.position(), 0);
        const qsizetype end = std::min<qsizetype>(to - block.position(), blockText.size());
        if (end > start)
            text += QStringView(blockText).sliced(start, end - start);
    }
    return text;
}

void LongTextEdit::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_fitted = {};
        updateGeometry();
    }
}

void LongTextEdit::setFittedHeight(int maximum)
{
    m_fittedMaximum = maximum;
    m_fitted = {};
    // Not Fixed: a layout would then hold it to the height of its size hint, which is the
    // height at the width it has before the layout gives it one.
    setSizePolicy(sizePolicy().horizontalPolicy(), maximum > 0 ? QSizePolicy::Preferred : QSizePolicy::Expanding);
    updateGeometry();
}

bool LongTextEdit::hasHeightForWidth() const
{
    return m_fittedMaximum > 0;
}

int LongTextEdit::heightForWidth(int width) const
{
    return m_fittedMaximum > 0 ? fittedHeight(width) : QPlainTextEdit::heightForWidth(width);
}

QSize LongTextEdit::sizeHint() const
{
    QSize hint = QPlainTextEdit::sizeHint();
    if (m_fittedMaximum > 0)
        hint.setHeight(fittedHeight(width()));
    return hint;
}

// The height the blocks need at a width, laid out as the document's own layout would, block
// after block until the maximum is passed.
int LongTextEdit::fittedHeight(int width) const
{
    const QTextDocument *shown = document();
    if (m_fitted.width == width && m_fitted.document == shown && m_fitted.revision == shown->revision())
        return m_fitted.height;
    const QMargins margins = contentsMargins();
    const QMargins viewport = viewportMargins();
    const int chromeWidth = 2 * frameWidth() + margins.left() + margins.right() + viewport.left() + viewport.right();
    const int chromeHeight = 2 * frameWidth() + margins.top() + margins.bottom() + viewport.top() + viewport.bottom();
    const qreal margin = shown->documentMargin();
    const qreal lineWidth = std::max<qreal>(1, width - chromeWidth - 2 * margin);
    qreal height = 2 * margin;
    for (QTextBlock block = shown->firstBlock(); block.isValid() && chromeHeight + height <= m_fittedMaximum;
         block = block.next()) {
        QTextLayout layout(block.text(), shown->defaultFont());
        layout.setTextOption(shown->defaultTextOption());
        layout.setFormats(block.textFormats());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            height += line.height();
            if (line.leading() < 0)
                height += std::ceil(line.leading());
        }
        layout.endLayout();
    }
    // The base class scrolls unless the blocks and both margins fit a pixel short of the viewport.
    const int fitted = std::min(chromeHeight + int(std::ceil(height)) + 1, m_fittedMaximum);
    m_fitted = {width, shown->revision(), shown, fitted};
    return fitted;
}
