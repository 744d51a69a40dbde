// The speech services' keys as the studio saves and removes them, and the voice sample.
#include "MotionStudio/MotionStudioModel.h"

#include "Base/KelvoError.h"
#include "Motion/SpeechKeyFiles.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/QueuedResult.h"

#include <QFile>

namespace {

// The variable of the keys file that holds the service's key; none for Azure and the
// system voices.
std::optional<QString> keyVariable(VoiceProvider provider)
{
    // Without a default label the compiler can point out a provider added later and not handled
    // here; the return after the switch covers values outside the enumerators.
    switch (provider) {
    case VoiceProvider::elevenLabs: return QStringLiteral("ELEVENLABS_API_KEY");
    case VoiceProvider::openAI: return QStringLiteral("OPENAI_API_KEY");
    case VoiceProvider::google: return QStringLiteral("GOOGLE_TTS_API_KEY");
    case VoiceProvider::azure:
    case VoiceProvider::macOS: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

void MotionStudioModel::setKeyDraft(const QString &text)
{
    if (assignIfChanged(m_keyDraft, text))
        emit keyDraftChanged();
}

// Key and region are one draft to listeners, so both setters emit keyDraftChanged().
void MotionStudioModel::setRegionDraft(const QString &text)
{
    if (assignIfChanged(m_regionDraft, text))
        emit keyDraftChanged();
}

// Called once m_keys or m_azure is up to date. The listed voices were fetched before the change,
// so they are dropped, while the last error stays, before restartVoices() compares the new
// readiness.
void MotionStudioModel::keysStored()
{
    emit keysChanged();
    setVoicesState({.error = m_voiceError});
    restartVoices();
}

// Writes the file first and takes the key into memory after it; a failure ends with a notice and
// leaves the draft in place for another attempt. The system voices have no key, so neither branch
// runs for them.
void MotionStudioModel::saveKey(VoiceProvider provider)
{
    const QString key = m_keyDraft.trimmed();
    const auto couldNotSave = [this](const std::exception &error) {
        setNotice(MotionNotice {tr("Could not save the key"), errorText(error), KelvoTone::error});
    };
    if (provider == VoiceProvider::azure) {
        // Normalised before the check, so that " SwitzerlandNorth " is tested and stored as
        // "switzerlandnorth".
        const AzureSpeechConfig config {.key = key, .region = m_regionDraft.trimmed().toLower()};
        if (key.isEmpty() || !AzureSpeechConfig::isValidRegion(config.region)) {
            setNotice(MotionNotice {tr("Check the region"),
                                    tr("Use the region name from the Azure portal, for example switzerlandnorth."),
                                    KelvoTone::warning});
            return;
        }
        try {
            config.save(SpeechKeyFiles::azureSpeech());
        } catch (const std::exception &error) {
            couldNotSave(error);
            return;
        }
        m_azure = config;
    } else if (const std::optional<QString> variable = keyVariable(provider)) {
        // The file holds the keys of several services, so the new one goes into a copy of them
        // all. m_keys takes the copy only after the save, and a failed write leaves memory as it
        // was.
        MotionKeys keys = m_keys;
        keys.values.insert(*variable, key);
        try {
            keys.save(SpeechKeyFiles::motionKeys());
        } catch (const std::exception &error) {
            couldNotSave(error);
            return;
        }
        m_keys = keys;
    }
    setKeyDraft(QString());
    keysStored();
}

// A key shown as removed while it stays on disk would still reach every build, so the
// removal is reported when the file cannot be rewritten or deleted.
void MotionStudioModel::removeKey(VoiceProvider provider)
{
    // File first, memory second: when the file step throws, the assignment after it is skipped and
    // the key still shows as present.
    try {
        if (provider == VoiceProvider::azure) {
            AzureSpeechConfig::remove(SpeechKeyFiles::azureSpeech());
            m_azure.reset();
        } else if (const std::optional<QString> variable = keyVariable(provider)) {
            MotionKeys keys = m_keys;
            keys.values.remove(*variable);
            keys.save(SpeechKeyFiles::motionKeys());
            m_keys = keys;
        }
    } catch (const std::exception &error) {
        setNotice(MotionNotice {tr("Could not remove the key"), errorText(error),
                                KelvoTone::error});
        return;
    }
    keysStored();
}

void MotionStudioModel::setPreviewText(const QString &text)
{
    if (assignIfChanged(m_previewText, text))
        emit previewChanged();
}

void MotionStudioModel::setPreviewing(bool previewing)
{
    if (assignIfChanged(m_previewing, previewing))
        emit previewChanged();
}

// Runs in two waits, first for the audio and then for the player, with the previewing flag set
// across both. Each way out has to clear the flag, or the studio would show a preview without end.
void MotionStudioModel::preview(const std::optional<VoiceOption> &voice)
{
    if (!voice)
        return;
    setPreviewing(true);
    const std::optional<QString> style = m_brief.voice ? m_brief.voice->style : std::nullopt;
    const auto previewed = catalog().preview(m_previewText, *voice, m_provider, style);
    handedTo(this, previewed).then([this](QFuture<std::optional<QByteArray>> future) {
        try {
            // result() throws again what the speech request failed with, which leads to the notice
            // below.
            if (const std::optional<QByteArray> audio = future.result(); audio && m_services.playPreview) {
                // Previewing until the player took the sample in or refused it.
                handedTo(this, m_services.playPreview(*audio)).then([this](QFuture<void> played) {
                    previewEnded(played);
                });
                return;
            }
        } catch (const std::exception &error) {
            previewFailed(error);
        }
        // Reached without audio, without a player or after an error; once the player has the
        // sample, the return above leaves this step to previewEnded().
        setPreviewing(false);
    });
}

void MotionStudioModel::previewEnded(QFuture<void> played)
{
    try {
        // The future has already finished, so this does not block; it is called because it throws
        // again the exception the player may have stored.
        played.waitForFinished();
    } catch (const std::exception &error) {
        previewFailed(error);
    }
    setPreviewing(false);
}

void MotionStudioModel::previewFailed(const std::exception &error)
{
    setNotice(MotionNotice {tr("Voice preview failed"), errorText(error), KelvoTone::error});
}
