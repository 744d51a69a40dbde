/*
 * Builds a form over the brief held by MotionStudioModel. A user's action changes a copy of the
 * brief and sets it, or calls the model, and leaves the other widgets alone. The model's change
 * signals then run refresh(), which reads the state again and shows, hides or fills the widgets.
 * For a service that isn't ready, refresh() offers a key entry and stops; for a ready one it goes
 * on to refreshPicker(). Signals of the select boxes are blocked while they are filled, so an
 * update isn't taken for a choice.
 */
#include "Pages/Motion/VoiceCard.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/KelvoToggle.h"
#include "DesignSystem/Components/ProgressIndicator.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "MotionStudio/MotionStudioModel.h"
#include "MotionStudio/StudioText.h"
#include "Pages/Motion/KeyEntry.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QVBoxLayout *column(QWidget *widget, int spacing)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

KelvoOptions serviceOptions()
{
    KelvoOptions options;
    for (VoiceProvider provider : allCases<VoiceProvider>())
        options.append({toRaw(provider), title(provider)});
    return options;
}

} // namespace

VoiceCard::VoiceCard(MotionStudioModel *model, QWidget *parent)
    : MotionCard(tr("Voiceover"), QStringLiteral("waveform"), parent)
    , m_model(model)
    , m_toggle(new KelvoToggle(tr("Voiceover"), {}, this))
    , m_language(new KelvoSelect(tr("Language"), {}, this))
    , m_withVoice(new QWidget(this))
    , m_service(new KelvoSelect(tr("Service"), serviceOptions(), m_withVoice))
    , m_serviceSummary(hint(QString(), m_withVoice))
    , m_ready(new QWidget(m_withVoice))
    , m_statusRow(new QWidget(m_ready))
    , m_statusLayout(new QVBoxLayout)
    , m_remove(new KelvoButton(tr("Remove key"), KelvoButtonKind::Ghost, KelvoControlSize::Small, m_statusRow))
    , m_loading(new ProgressIndicator(std::nullopt, std::nullopt, m_ready))
    , m_error(new KelvoLabel(QString(), KelvoFont::caption(), KelvoColor::error(), m_ready))
    , m_picker(new QWidget(m_ready))
    , m_voice(new KelvoSelect(tr("Voice"), {}, m_picker))
    , m_noVoice(hint(tr("No voice for this language with this service."), m_picker))
    , m_style(new KelvoSelect(tr("Style"), {}, m_picker))
    , m_previewText(new TextInput(tr("Text to hear"), m_picker))
    , m_listen(new KelvoButton(tr("Listen"), KelvoButtonKind::Secondary, KelvoControlSize::Small, m_picker))
    , m_keySlot(new QVBoxLayout)
{
    // A long language, service, voice or style name is cut rather than widening the card past
    // the page on a narrow window.
    for (KelvoSelect *select : {m_language, m_service, m_voice, m_style})
        select->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    addItem(m_toggle);
    addItem(field(tr("Language"), m_language, this));
    addItem(m_withVoice);

    // Three nested containers match three conditions: m_withVoice shows while the brief has a
    // voice, m_ready inside it while the service is ready, and m_picker inside that while there
    // are voices. Hiding one hides everything in it.
    auto *withVoice = column(m_withVoice, 12);
    auto *service = new QVBoxLayout;
    service->setSpacing(6);
    service->addWidget(m_service, 0, Qt::AlignLeft);
    service->addWidget(m_serviceSummary);
    withVoice->addWidget(field(tr("Service"), service, m_withVoice));
    withVoice->addWidget(m_ready);
    m_keySlot->setContentsMargins(0, 0, 0, 0);
    withVoice->addLayout(m_keySlot);

    auto *ready = column(m_ready, 12);
    auto *statusRow = new QHBoxLayout(m_statusRow);
    statusRow->setContentsMargins(0, 0, 0, 0);
    m_statusLayout->setContentsMargins(0, 0, 0, 0);
    statusRow->addLayout(m_statusLayout);
    statusRow->addStretch(1);
    statusRow->addWidget(m_remove);
    ready->addWidget(m_statusRow);
    ready->addWidget(m_loading);
    m_error->setWrapping(true);
    ready->addWidget(m_error);
    auto *picker = column(m_picker, 12);
    auto *voice = new QVBoxLayout;
    voice->setSpacing(6);
    voice->addWidget(m_voice, 0, Qt::AlignLeft);
    voice->addWidget(m_noVoice);
    picker->addWidget(field(tr("Voice"), voice, m_picker));
    // The header gives m_styleField no initial value, so this must run before the first refresh(),
    // which can show or hide it.
    m_styleField = field(tr("Style"), m_style, m_picker);
    picker->addWidget(m_styleField);
    auto *preview = new QHBoxLayout;
    preview->setSpacing(8);
    preview->addWidget(m_previewText, 1);
    m_listen->setSymbol(QStringLiteral("play.fill"));
    preview->addWidget(m_listen);
    picker->addWidget(field(tr("Preview"), preview, m_picker));
    ready->addWidget(m_picker);
    ready->addWidget(hint(tr("The speaking speed is set scene by scene when the video is built, to fit the timing."), m_ready));

    // Turning the voice off drops the whole MotionVoice, style included, so turning it on again
    // starts from the model's default voice.
    connect(m_toggle, &KelvoToggle::clicked, this, [this](bool on) {
        MotionBrief brief = m_model->brief();
        brief.voice = on ? std::optional<MotionVoice>(m_model->defaultVoice()) : std::nullopt;
        m_model->setBrief(brief);
    });
    // Only the language changes here; the chosen voice stays in the brief even if it belongs to
    // another one.
    connect(m_language, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        MotionBrief brief = m_model->brief();
        brief.language = value.toString();
        m_model->setBrief(brief);
    });
    connect(m_service, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        if (const std::optional<VoiceProvider> provider = fromRaw<VoiceProvider>(value.toString()))
            m_model->setProvider(*provider);
    });
    connect(m_remove, &KelvoButton::clicked, m_model, [this] { m_model->removeKey(m_model->provider()); });
    connect(m_voice, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) { pickVoice(value.toString()); });
    connect(m_style, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        MotionBrief brief = m_model->brief();
        // The style lives inside the voice, so without a voice there is nowhere to store it.
        if (!brief.voice)
            return;
        // The Neutral row has an empty value, which is stored as no style at all; any other value
        // is stored as it stands.
        brief.voice->style = value.toString().isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
        m_model->setBrief(brief);
    });
    connect(m_previewText, &TextInput::textChanged, m_model, &MotionStudioModel::setPreviewText);
    connect(m_listen, &KelvoButton::clicked, m_model, [this] { m_model->preview(selectedVoice()); });
    for (auto signal : {&MotionStudioModel::briefChanged, &MotionStudioModel::providerChanged,
                        &MotionStudioModel::voicesChanged, &MotionStudioModel::keysChanged,
                        &MotionStudioModel::previewChanged})
        connect(m_model, signal, this, &VoiceCard::refresh);
    refresh();
}

// Looks the brief's voice up by id in the model's list. The result is empty when the voice-over is
// off, and also when the chosen id isn't listed, so a voice in the brief doesn't guarantee one
// here.
std::optional<VoiceOption> VoiceCard::selectedVoice() const
{
    const std::optional<MotionVoice> &chosen = m_model->brief().voice;
    if (!chosen)
        return std::nullopt;
    for (const VoiceOption &voice : m_model->voices()) {
        if (voice.id == chosen->id)
            return voice;
    }
    return std::nullopt;
}

// Copies the listed voice into the brief together with the current provider. An id that isn't in
// the list leaves the brief unchanged.
void VoiceCard::pickVoice(const QString &id)
{
    for (const VoiceOption &voice : m_model->voices()) {
        if (voice.id != id)
            continue;
        MotionBrief brief = m_model->brief();
        // A newly picked voice starts with its neutral style.
        brief.voice = MotionVoice {.provider = m_model->provider(), .id = voice.id, .name = voice.name, .locale = voice.locale};
        m_model->setBrief(brief);
        return;
    }
}

void VoiceCard::refresh()
{
    const MotionBrief &brief = m_model->brief();
    const VoiceProvider provider = m_model->provider();
    m_toggle->setChecked(brief.voice.has_value());
    KelvoOptions languages;
    for (const QString &code : StudioText::languages(m_model->voices(), provider, brief.language))
        languages.append({code, StudioText::languageTitle(code, InterfaceLanguage::locale())});
    {
        // A selectionChanged raised by the filling would reach the handler that writes the brief,
        // and could start another refresh from inside this one.
        const QSignalBlocker quiet(m_language);
        m_language->setOptions(languages);
        m_language->setSelection(brief.language);
    }
    m_withVoice->setVisible(brief.voice.has_value());
    {
        const QSignalBlocker quiet(m_service);
        m_service->setSelection(toRaw(provider));
    }
    m_serviceSummary->setText(summary(provider));
    const bool ready = m_model->catalog().isReady(provider);
    m_ready->setVisible(ready);
    // The entry belongs to one service, noted in its property. It goes when that service becomes
    // ready or another is selected, so text typed for one isn't carried over to the next.
    if (m_keyEntry && (ready || m_keyEntry->property("provider").toString() != toRaw(provider))) {
        m_keyEntry->hide();
        // deleteLater waits for the event loop, because this refresh may have been set off by the
        // entry itself. Until then the entry is only hidden, and the null pointer lets the next
        // block make a new one.
        m_keyEntry->deleteLater();
        m_keyEntry = nullptr;
    }
    // An entry that still fits is kept through later refreshes, and with it whatever has been
    // typed.
    if (!ready && !m_keyEntry) {
        m_keyEntry = new KeyEntry(m_model, provider, m_withVoice);
        m_keyEntry->setProperty("provider", toRaw(provider));
        m_keySlot->addWidget(m_keyEntry);
    }
    // The widgets updated below lie inside m_ready, hidden by now, so they may keep old contents
    // until a service is ready.
    if (!ready)
        return;
    m_statusRow->setVisible(provider != VoiceProvider::macOS);
    // Azure also shows its region: with westeurope the text is "Key saved · westeurope".
    const QString status = provider == VoiceProvider::azure
        ? tr("Key saved · %1").arg(m_model->azure() ? m_model->azure()->region : QString())
        : tr("Key saved");
    // The indicator is made with its text, so a changed text means a new one; comparing first
    // spares the rebuild when nothing changed. On the first run m_status is null and deleting it
    // does nothing.
    if (!m_status || m_status->text() != status) {
        delete m_status;
        m_status = new StatusIndicator(status, KelvoTone::success, {}, m_statusRow);
        m_statusLayout->addWidget(m_status);
    }
    m_loading->setVisible(m_model->loadingVoices());
    m_error->setVisible(m_model->voiceError().has_value());
    m_error->setText(m_model->voiceError().value_or(QString()));
    m_picker->setVisible(!m_model->voices().isEmpty());
    refreshPicker();
}

// Fills the voice and style boxes. With three voices of which two match the language, the voice
// box holds three rows, the prompt and those two; if the chosen voice is the third one, it is put
// in before them and makes four.
void VoiceCard::refreshPicker()
{
    const MotionBrief &brief = m_model->brief();
    const QList<VoiceOption> matching = StudioText::matchingVoices(m_model->voices(), brief.language);
    const std::optional<VoiceOption> selected = selectedVoice();
    KelvoOptions voices {{QString(), tr("Choose a voice")}};
    // A voice chosen for another language stays chosen: the box shows it rather than nothing.
    if (selected && !matching.contains(*selected))
        voices.append({selected->id, StudioText::voiceTitle(*selected)});
    for (const VoiceOption &voice : matching)
        voices.append({voice.id, StudioText::voiceTitle(voice)});
    {
        const QSignalBlocker quiet(m_voice);
        m_voice->setOptions(voices);
        m_voice->setSelection(brief.voice ? brief.voice->id : QString());
    }
    m_noVoice->setVisible(matching.isEmpty());
    m_styleField->setVisible(selected && !selected->styles.isEmpty());
    KelvoOptions styles {{QString(), tr("Neutral")}};
    if (selected) {
        for (const QString &style : selected->styles)
            styles.append({style, style});
    }
    {
        const QSignalBlocker quiet(m_style);
        m_style->setOptions(styles);
        m_style->setSelection(brief.voice && brief.voice->style ? *brief.voice->style : QString());
    }
    // Typing reaches the model and can come back here through previewChanged. Setting the same
    // text again would move the cursor under the user's hands, so only a differing text is
    // written.
    if (m_previewText->text() != m_model->previewText()) {
        m_previewText->setText(m_model->previewText());
        // A sample longer than the field reads from its beginning.
        m_previewText->editor()->setCursorPosition(0);
    }
    m_listen->setText(m_model->previewing() ? tr("Speaking…") : tr("Listen"));
    // Listen needs a voice found in the list, some text and no sample in progress.
    m_listen->setEnabled(selected && !m_model->previewing() && !m_model->previewText().isEmpty());
}
