/*
 * Wraps a frameless line edit in the field chrome, which passes its focus to the editor. The
 * editor holds the text, and its change and Return signals are forwarded as the field's own.
 */
#include "DesignSystem/Components/TextInput.h"


#include "DesignSystem/Components/HintedLineEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>

TextInput::TextInput(const QString &placeholder, QWidget *parent)
    : KelvoFieldChrome(30, parent)
    , m_editor(new HintedLineEdit(this))
{
    m_editor->setFrame(false);
    // The cast holds because the initializer list made a HintedLineEdit; the member is declared as
    // its base.
    static_cast<HintedLineEdit *>(m_editor)->setHint(placeholder);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);
    setHint(placeholder);
    setLabel(placeholder);
    watchFocus(m_editor);
    connect(m_editor, &QLineEdit::textChanged, this, &TextInput::textChanged);
    connect(m_editor, &QLineEdit::returnPressed, this, &TextInput::submitted);
}

QString TextInput::text() const
{
    return m_editor->text();
}

void TextInput::setText(const QString &text)
{
    m_editor->setText(text);
}
