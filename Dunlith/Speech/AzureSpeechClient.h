#pragma once

#include "Speech/AzureSpeechConfig.h"
#include "Speech/AzureVoice.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Lists Azure's voices for a region and speaks a sentence into MP3 audio from an SSML
// document of its own. Blocking: call it from a worker. Throws SpeechError (an empty key or
// an invalid region before anything is sent) and the transport's KelvoError.
class AzureSpeechClient
{
public:
    // The regional text-to-speech endpoint, with a trailing slash.
    using Endpoint = std::function<QUrl(const QString &region)>;

    explicit AzureSpeechClient(AzureSpeechConfig config, Endpoint endpoint = {});

    static QUrl defaultEndpoint(const QString &region);

    // Sorted by locale, then local name.
    QList<AzureVoice> voices() const;
    // `rate` in percent faster (positive) or slower (negative) than normal.
    QByteArray synthesize(const QString &text, const AzureVoice &voice, const std::optional<QString> &style,
                          int rate) const;

    // One line of SSML: speak, voice, an express-as element when a style is given (even an
    // empty one), prosody with the rate, and the escaped text.
    static QString ssml(const QString &text, const QString &voice, const QString &locale,
                        const std::optional<QString> &style, int rate);

private:
    QNetworkRequest request(const QString &path) const;

    AzureSpeechConfig m_config;
    Endpoint m_endpoint;
};
