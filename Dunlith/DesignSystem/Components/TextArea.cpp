#include "DesignSystem/Components/TextArea.h"


#include <QVBoxLayout>

TextArea::TextArea(const QString &placeholder, int minHeight, QWidget *parent)
    : KelvoFieldChrome(std::nullopt, parent)
    , m_editor(new LongTextEdit(this))
{
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setBackgroundVisible(false);
    // Tab moves on to the next control, as in every other field of a form; without it the
    // keyboard could never leave the field.
    m_editor->setTabChangesFocus(true);
    // The editor draws its placeholder where the first line of text goes, so a click there
    // places the caret as it would in the text.
    m_editor->setPlaceholderText(placeholder);
    m_editor->document()->setDocumentMargin(4);
    auto *layout = new QVBoxLayout(this);
    // With the document's own margin: text 10 from the leading edge, 8 below the top.
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(m_editor);
    setMinimumHeight(minHeight);
    setFocusProxy(m_editor);
    // Heard after the field's name once a label names it, as a one-line field's placeholder is.
    setHint(placeholder);
    setLabel(placeholder);
    watchFocus(m_editor);
    connect(m_editor, &QPlainTextEdit::textChanged, this,
            [this] { emit textChanged(m_editor->text()); });
}

QString TextArea::text() const
{
    return m_editor->text();
}

void TextArea::setText(const QString &text)
{
    if (text != m_editor->text())
        m_editor->setText(text);
}
