/*
 * Takes the API key of one speech service, and for Azure a region, and asks the model to save
 * them. What is typed goes into the model's drafts at once, and saveKey is told only the provider,
 * so the drafts are the text that counts. keyDraftChanged leads back to refresh(), which copies
 * the drafts into the fields and decides whether Save is available.
 */
#include "Pages/Motion/KeyEntry.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "MotionStudio/MotionStudioModel.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>

QString KeyEntry::keyPage(VoiceProvider provider)
{
    // An empty result means there is no key page, and the constructor then leaves out the link
    // button.
    switch (provider) {
    case VoiceProvider::azure: return QStringLiteral("https://portal.azure.com/#create/Microsoft.CognitiveServicesSpeechServices");
    case VoiceProvider::elevenLabs: return QStringLiteral("https://elevenlabs.io/app/settings/api-keys");
    case VoiceProvider::openAI: return QStringLiteral("https://platform.openai.com/api-keys");
    case VoiceProvider::google: return QStringLiteral("https://console.cloud.google.com/apis/credentials");
    case VoiceProvider::macOS: return {};
    }
    return {};
}

KeyEntry::KeyEntry(MotionStudioModel *model, VoiceProvider provider, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_provider(provider)
    , m_key(new TextInput(tr("%1 API key").arg(title(provider)), this))
    , m_save(new KelvoButton(tr("Save"), KelvoButtonKind::Secondary, KelvoControlSize::Regular, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_key->editor()->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_key);
    auto *saveRow = new QHBoxLayout;
    saveRow->setSpacing(8);
    // m_region exists only for Azure and stays null for the other services, so code that uses it
    // has to check first.
    if (provider == VoiceProvider::azure) {
        m_region = new TextInput(tr("Region (e.g. switzerlandnorth)"), this);
        saveRow->addWidget(m_region, 1);
        connect(m_region, &TextInput::textChanged, m_model, &MotionStudioModel::setRegionDraft);
    } else {
        // Takes the place of the region field, so that Save stays at the right edge in both
        // layouts.
        saveRow->addStretch(1);
    }
    saveRow->addWidget(m_save);
    layout->addLayout(saveRow);
    auto *noteRow = new QHBoxLayout;
    noteRow->setSpacing(8);
    if (!keyPage(provider).isEmpty()) {
        auto *link = new KelvoButton(tr("Get a key"), KelvoButtonKind::Ghost, KelvoControlSize::Small, this);
        // Captures the provider by value and works the address out again on click, so the handler
        // needs nothing from the widget.
        connect(link, &KelvoButton::clicked, this, [provider] { QDesktopServices::openUrl(QUrl(keyPage(provider))); });
        noteRow->addWidget(link);
    }
    auto *note = new KelvoLabel(tr("Stored in a private file on this computer, never in a prompt."), KelvoFont::caption(),
                                KelvoColor::textTertiary(), this);
    note->setWrapping(true);
    noteRow->addWidget(note, 1);
    layout->addLayout(noteRow);

    connect(m_key, &TextInput::textChanged, m_model, &MotionStudioModel::setKeyDraft);
    connect(m_save, &KelvoButton::clicked, m_model, [this] { m_model->saveKey(m_provider); });
    connect(m_model, &MotionStudioModel::keyDraftChanged, this, &KeyEntry::refresh);
    // Picks up drafts the model already holds, and sets the first enabled state of Save.
    refresh();
}

void KeyEntry::refresh()
{
    // Typing comes back here through keyDraftChanged. Setting the text only when it differs ends
    // that round trip and leaves the cursor in place, while a draft cleared in the model still
    // empties the field.
    if (m_key->text() != m_model->keyDraft())
        m_key->setText(m_model->keyDraft());
    if (m_region && m_region->text() != m_model->regionDraft())
        m_region->setText(m_model->regionDraft());
    // A key of nothing but spaces does not count as typed. Azure needs a region as well: with the
    // key "abc" and no region Save stays disabled, while the same key is enough for the other
    // services.
    const bool keyTyped = !m_model->keyDraft().trimmed().isEmpty();
    m_save->setEnabled(keyTyped && (m_provider != VoiceProvider::azure || !m_model->regionDraft().isEmpty()));
}
