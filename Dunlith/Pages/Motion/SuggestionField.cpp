/*
 * Ties a row of chips to a text input, with the input's text as the only state of the choice. A
 * chip click writes into the input; its textChanged then updates the selected chip and emits
 * textEdited(), so clicks and typing take the same path.
 */
#include "Pages/Motion/SuggestionField.h"

#include "DesignSystem/Components/TextInput.h"
#include "Pages/Motion/MotionChipRow.h"

#include <QVBoxLayout>

SuggestionField::SuggestionField(const QString &placeholder, QWidget *parent)
    : QWidget(parent)
    , m_chipRow(new MotionChipRow(MotionChipRow::Picks::one, this))
    , m_input(new TextInput(placeholder.isEmpty() ? tr("Or write your own") : placeholder, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_chipRow);
    layout->addWidget(m_input);
    m_chipRow->hide();
    connect(m_chipRow, &MotionChipRow::chipClicked, this, [this](int index) {
        // Clicking the chip already in effect changes nothing and emits nothing.
        if (index >= 0 && index < m_suggestions.size() && m_input->text() != m_suggestions[index])
            m_input->setText(m_suggestions[index]);
    });
    connect(m_input, &TextInput::textChanged, this, [this](const QString &text) {
        showSelection();
        if (!m_setting)
            emit textEdited(text);
    });
}

const QList<SuggestionChip *> &SuggestionField::chips() const
{
    return m_chipRow->chips();
}

void SuggestionField::setSuggestions(const QStringList &suggestions, const std::optional<QString> &recommended)
{
    m_suggestions = suggestions;
    m_recommended = recommended;
    showSelection();
}

QString SuggestionField::text() const
{
    return m_input->text();
}

void SuggestionField::setText(const QString &text)
{
    if (m_input->text() == text)
        return;
    // textChanged arrives during setText(), while the flag is up: the chips still follow, but
    // textEdited() stays silent.
    m_setting = true;
    m_input->setText(text);
    m_setting = false;
}

void SuggestionField::showSelection()
{
    const QString text = m_input->text();
    QList<MotionChipRow::Chip> chips;
    // Selection is an exact comparison, so one typed character more deselects the chip.
    for (const QString &suggestion : std::as_const(m_suggestions))
        chips.append({suggestion, suggestion == text, {}, m_recommended && *m_recommended == suggestion});
    m_chipRow->setChips(chips);
}
