#pragma once

#include "Motion/VoiceProvider.h"
#include "Speech/AzureSpeechClient.h"
#include "Speech/AzureSpeechConfig.h"
#include "Speech/MotionKeys.h"
#include "Speech/SystemVoices.h"
#include "Speech/VoiceOption.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QNetworkRequest>
#include <QUrl>

#include <optional>

// Where the speech services are reached; the defaults are their public HTTPS addresses.
struct SpeechEndpoints
{
    QUrl elevenLabs;
    QUrl openAI;
    QUrl google;
    AzureSpeechClient::Endpoint azure;

    static SpeechEndpoints publicServices();
};

// The voices of the five speech providers with the keys the user stored: whether a
// provider is ready, its voice list and a spoken sample of one voice. A value built for a
// request or a few; results arrive as futures, failures as CatalogError, SpeechError or the
// transport's KelvoError. No key reaches an error text or a log line.
class VoiceCatalog
{
public:
    VoiceCatalog(MotionKeys keys, std::optional<AzureSpeechConfig> azure,
                 SpeechEndpoints endpoints = SpeechEndpoints::publicServices(), SystemVoices systemVoices = SystemVoices());

    // Whether the stored keys are enough to use the provider; asks nobody.
    bool isReady(VoiceProvider provider) const;
    QFuture<QList<VoiceOption>> voices(VoiceProvider provider) const;
    // MP3 audio, or WAV for the system voices; none when Google's audio is not valid
    // Base64 or the system voice cannot speak. `style` is used by Azure only.
    QFuture<std::optional<QByteArray>> preview(const QString &text, const VoiceOption &voice, VoiceProvider provider,
                                               const std::optional<QString> &style) const;

    // OpenAI's voices, known without asking the service.
    static QList<VoiceOption> openAIVoices();

private:
    QList<VoiceOption> listVoices(VoiceProvider provider) const;
    std::optional<QByteArray> speak(const QString &text, const VoiceOption &voice, VoiceProvider provider,
                                    const std::optional<QString> &style) const;
    QNetworkRequest authorized(VoiceProvider provider, const QUrl &url) const;
    QByteArray send(VoiceProvider provider, const QNetworkRequest &request, const QByteArray &verb,
                    const QByteArray &body = {}) const;
    AzureSpeechClient azureClient() const;

    MotionKeys m_keys;
    std::optional<AzureSpeechConfig> m_azure;
    SpeechEndpoints m_endpoints;
    SystemVoices m_systemVoices;
};
