/*
 * Turns a stored key and region into requests to Azure's text-to-speech service, and its answers
 * into sorted voices or audio bytes. Both calls start in request(), which checks the configuration
 * and sets the key header, then go through SpeechSender and turn a status other than 200 into a
 * SpeechError. A voice list is parsed strictly and sorted; a synthesis posts the document built by
 * ssml() and returns the body unchanged. The calls leave the client's configuration and endpoint
 * as they are, so they may come in any order.
 */
#include "Speech/AzureSpeechClient.h"

#include "Base/JsonFields.h"
#include "Base/KelvoError.h"
#include "Speech/SpeechError.h"
#include "Speech/SpeechSender.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <algorithm>

namespace {

QString escapedText(const QString &text)
{
    QString escaped = text;
    // The ampersand goes first: done last, it would escape the other escapes again, and "<" would
    // end up as "&amp;lt;" and be spoken as text.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return escaped;
}

// An attribute value between double quotes: the same escapes keep a quote or a "<" in a
// voice name, locale or style from breaking the document.
QString attribute(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + escapedText(value) + QLatin1Char('"');
}

} // namespace

std::optional<AzureVoice> AzureVoice::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    AzureVoice v {
        .shortName = r.text("ShortName"),
        .displayName = r.text("DisplayName"),
        .localName = r.text("LocalName"),
        .gender = r.text("Gender"),
        .locale = r.text("Locale"),
        .styleList = r.optionalTextList("StyleList"),
    };
    return r.result(std::move(v));
}

std::optional<QList<AzureVoice>> AzureVoice::listFromJson(const QJsonArray &array)
{
    QList<AzureVoice> voices;
    for (const QJsonValue &entry : array) {
        // An entry that is no object ends the whole parse just as a malformed voice does. An empty
        // array is still a valid list with no voices.
        const auto voice = entry.isObject() ? fromJson(entry.toObject()) : std::nullopt;
        if (!voice)
            return std::nullopt;
        voices.append(*voice);
    }
    return voices;
}

// Covers the same fields as operator==, so equal voices hash alike. Whether there is a style list
// goes in separately, because a missing list and an empty one are unequal but give the same
// value_or.
size_t qHash(const AzureVoice &voice, size_t seed)
{
    return qHashMulti(seed, voice.shortName, voice.displayName, voice.localName, voice.gender, voice.locale,
                      voice.styleList.has_value(), voice.styleList.value_or(QStringList {}));
}

AzureSpeechClient::AzureSpeechClient(AzureSpeechConfig config, Endpoint endpoint)
    : m_config(std::move(config))
    , m_endpoint(endpoint ? std::move(endpoint) : Endpoint(defaultEndpoint))
{
}

QUrl AzureSpeechClient::defaultEndpoint(const QString &region)
{
    return QUrl(QStringLiteral("https://") + region + QStringLiteral(".tts.speech.microsoft.com/"));
}

QNetworkRequest AzureSpeechClient::request(const QString &path) const
{
    if (m_config.key.isEmpty() || !AzureSpeechConfig::isValidRegion(m_config.region))
        throw SpeechError::invalidConfig();
    // The path is resolved relative to the endpoint, so it has no leading slash; with one, it
    // would replace any path the endpoint carries.
    QNetworkRequest request(m_endpoint(m_config.region).resolved(QUrl(path)));
    request.setRawHeader("Ocp-Apim-Subscription-Key", m_config.key.toUtf8());
    return request;
}

QList<AzureVoice> AzureSpeechClient::voices() const
{
    const SpeechSender::Reply reply = SpeechSender::exchange(request(QStringLiteral("cognitiveservices/voices/list")), "GET");
    // The status comes first because the body is left empty for any status but 200.
    if (reply.status != 200)
        throw SpeechError::http(reply.status);
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    const auto voices = document.isArray() ? AzureVoice::listFromJson(document.array()) : std::nullopt;
    if (!voices)
        throw KelvoError(QCoreApplication::translate("AzureSpeechClient", "Azure's voice list could not be read."));
    QList<AzureVoice> sorted = *voices;
    // Stable, so voices that share locale and local name stay in the order Azure sent them.
    std::stable_sort(sorted.begin(), sorted.end(), [](const AzureVoice &a, const AzureVoice &b) {
        return std::tie(a.locale, a.localName) < std::tie(b.locale, b.localName);
    });
    return sorted;
}

QByteArray AzureSpeechClient::synthesize(const QString &text, const AzureVoice &voice,
                                         const std::optional<QString> &style, int rate) const
{
    QNetworkRequest call = request(QStringLiteral("cognitiveservices/v1"));
    call.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/ssml+xml"));
    call.setRawHeader("X-Microsoft-OutputFormat", "audio-24khz-48kbitrate-mono-mp3");
    const QByteArray body = ssml(text, voice.shortName, voice.locale, style, rate).toUtf8();
    const SpeechSender::Reply reply = SpeechSender::exchange(call, "POST", body);
    if (reply.status != 200)
        throw SpeechError::http(reply.status);
    return reply.body;
}

QString AzureSpeechClient::ssml(const QString &text, const QString &voice, const QString &locale,
                                const std::optional<QString> &style, int rate)
{
    // A negative number brings its own sign, so a plus is added from zero up: 20 gives "+20%", 0
    // gives "+0%" and -10 gives "-10%".
    const QString rateValue = (rate >= 0 ? QStringLiteral("+") : QString()) + QString::number(rate) + QLatin1Char('%');
    QString inner = QStringLiteral("<prosody") + attribute("rate", rateValue) + QLatin1Char('>') + escapedText(text)
        + QStringLiteral("</prosody>");
    // Tests for a style being given, not for its text. The element wraps the finished prosody
    // element, so the rate applies inside the style.
    if (style)
        inner = QStringLiteral("<mstts:express-as") + attribute("style", *style) + QLatin1Char('>') + inner
            + QStringLiteral("</mstts:express-as>");
    return QStringLiteral("<speak") + attribute("version", QStringLiteral("1.0"))
        + attribute("xmlns", QStringLiteral("http://www.w3.org/2001/10/synthesis"))
        + attribute("xmlns:mstts", QStringLiteral("https://www.w3.org/2001/mstts")) + attribute("xml:lang", locale)
        + QLatin1Char('>') + QStringLiteral("<voice") + attribute("name", voice) + QLatin1Char('>') + inner
        + QStringLiteral("</voice></speak>");
}
