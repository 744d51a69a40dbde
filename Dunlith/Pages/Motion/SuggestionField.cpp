#include "Pages/Motion/SuggestionField.h"

#include "DesignSystem/Components/TextInput.h"
#include "Pages/Motion/FlowLayout.h"
#include "Pages/Motion/SuggestionChip.h"

#include <QVBoxLayout>

SuggestionField::SuggestionField(const QString &placeholder, QWidget *parent)
    : QWidget(parent)
    , m_chipRow(new QWidget(this))
    , m_flow(new FlowLayout(6, m_chipRow))
    , m_input(new TextInput(placeholder.isEmpty() ? tr("Or write your own") : placeholder, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_chipRow);
    layout->addWidget(m_input);
    m_chipRow->hide();
    connect(m_input, &TextInput::textChanged, this, [this](const QString &text) {
        showSelection();
        if (!m_setting)
            emit textEdited(text);
    });
}

void SuggestionField::setSuggestions(const QStringList &suggestions, const std::optional<QString> &recommended)
{
    if (suggestions == m_suggestions && recommended == m_recommended && !(m_chips.isEmpty() && !suggestions.isEmpty()))
        return;
    m_suggestions = suggestions;
    m_recommended = recommended;
    // A chip's own click may have led here: the old chips go once it is over.
    for (SuggestionChip *old : std::as_const(m_chips)) {
        old->disconnect(this);
        old->hide();
        m_flow->removeWidget(old);
        old->deleteLater();
    }
    m_chips.clear();
    for (const QString &suggestion : suggestions) {
        auto *chip = new SuggestionChip(suggestion, recommended && *recommended == suggestion, m_chipRow);
        m_flow->addWidget(chip);
        connect(chip, &SuggestionChip::clicked, this, [this, suggestion] {
            if (m_input->text() != suggestion)
                m_input->setText(suggestion);
        });
        m_chips.append(chip);
    }
    m_chipRow->setVisible(!m_chips.isEmpty());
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
    m_setting = true;
    m_input->setText(text);
    m_setting = false;
}

void SuggestionField::showSelection()
{
    const QString text = m_input->text();
    for (SuggestionChip *chip : m_chips)
        chip->setSelected(chip->text() == text);
}
