/*
 * Builds a search row whose end follows the text. Typing, setText() and the clear button all
 * change the line edit, whose textChanged first updates the trailing widgets and then leaves as
 * the field's own signal. The status takes a separate path: setStatus() changes its label and the
 * editor's accessible description, without touching the text.
 */
#include "DesignSystem/Components/SearchField.h"

#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/HintedLineEdit.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/KeyCap.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "DesignSystem/Components/SymbolView.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace {

// The clear glyph at the field's 13 points, textTertiary, with no chrome of its own.
class ClearButton : public QAbstractButton
{
public:
    explicit ClearButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::ArrowCursor);
        // Clicking the button leaves the keyboard in the editor, so typing can go on after
        // clearing.
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(InterfaceLanguage::localized(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvo", "Clear search"))));
        KelvoPainting::followAppearance(this);
    }
    QSize sizeHint() const override
    {
        // Rounded up so the glyph is not squeezed: 13 points give a side of 16.25, so the button
        // is 17 square.
        const int side = qCeil(SymbolImage::side(13));
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        SymbolImage::paint(painter, rect(), u"xmark.circle.fill"_symbol, 13,
                           KelvoColor::textTertiary().color());
    }
};

} // namespace

SearchField::SearchField(const QString &placeholder, const QString &shortcutHint, QWidget *parent)
    : KelvoFieldChrome(30, parent)
    , m_editor(new HintedLineEdit(this))
    , m_clear(new ClearButton(this))
    , m_status(new KelvoLabel(QString(), KelvoFont::caption(), KelvoColor::textTertiary(), this))
{
    m_status->hide();
    m_editor->setFrame(false);
    // The cast holds because the initialiser above creates a HintedLineEdit; the member is
    // declared as the plain base.
    static_cast<HintedLineEdit *>(m_editor)->setHint(placeholder);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(8);
    layout->addWidget(new SymbolView(u"magnifyingglass"_symbol, 12, SymbolImage::Weight::Medium,
                                     KelvoColor::textTertiary(), this));
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_clear);
    if (!shortcutHint.isEmpty()) {
        m_hint = new KeyCap(shortcutHint, this);
        layout->addWidget(m_hint);
    }
    // Focus given to the field goes to the editor inside it.
    setFocusProxy(m_editor);
    setHint(placeholder);
    setLabel(placeholder.isEmpty() ? InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Search")) : placeholder);
    watchFocus(m_editor);
    // The trailing widgets change before the signal goes out, so a listener finds the clear button
    // and key cap already matching the new text.
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString &text) {
        updateTrailing();
        emit textChanged(text);
    });
    // Clearing raises textChanged like any edit, so the button hides itself and the key cap
    // returns.
    connect(m_clear, &QAbstractButton::clicked, m_editor, &QLineEdit::clear);
    // No edit has happened yet, so the empty state is set by hand: clear button hidden, key cap
    // shown if there is one.
    updateTrailing();
}

QString SearchField::text() const
{
    return m_editor->text();
}

void SearchField::setText(const QString &text)
{
    m_editor->setText(text);
}

// A status such as "3 of 40" replaces the editor's accessible description; an empty one hides the
// label and leaves the description to describeEditors() again.
void SearchField::setStatus(const QString &status)
{
    m_status->setText(status);
    m_status->setVisible(!status.isEmpty());
    if (status.isEmpty())
        describeEditors();
    else
        m_editor->setAccessibleDescription(status);
}

QString SearchField::status() const
{
    return m_status->text();
}

QAbstractButton *SearchField::clearButton() const
{
    return m_clear;
}

void SearchField::updateTrailing()
{
    const bool empty = m_editor->text().isEmpty();
    m_clear->setVisible(!empty);
    // Without a shortcut hint no key cap was made, and the pointer stays null.
    if (m_hint)
        m_hint->setVisible(empty);
}
