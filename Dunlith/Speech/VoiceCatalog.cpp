/*
 * Gives several speech providers one face: list the voices, or speak a text with one of them.
 * voices() and preview() start a background task on a copy of the catalogue, and listVoices() and
 * speak() then choose the work by provider. The plain HTTP providers pass through authorized() for
 * the key header and send() for the exchange and status check, Azure goes through its own client,
 * and the built-in voices through SystemVoices. Answers are checked strictly: a field of the wrong
 * type fails the whole list instead of being skipped.
 */
#include "Speech/VoiceCatalog.h"

#include "Base/KelvoError.h"
#include "Motion/SpeechServices.h"
#include "Speech/CatalogError.h"
#include "Speech/SpeechSender.h"
#include "Speech/VoiceText.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent>

#include <algorithm>

namespace {

KelvoError unreadable(VoiceProvider provider)
{
    return KelvoError(QCoreApplication::translate("VoiceCatalog", "The answer of %1 could not be read.").arg(title(provider)));
}

// A body that is not JSON gives an empty document, whose object() is empty too, so the lookup is
// harmless before the check and both cases end in the same error.
QJsonArray voiceArray(const QByteArray &body, VoiceProvider provider)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue voices = document.object().value(QStringLiteral("voices"));
    if (!document.isObject() || !voices.isArray())
        throw unreadable(provider);
    return voices.toArray();
}

QString requiredText(const QJsonObject &object, const char *key, VoiceProvider provider)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        throw unreadable(provider);
    return value.toString();
}

QList<VoiceOption> elevenLabsVoices(const QByteArray &body)
{
    QList<VoiceOption> voices;
    for (const QJsonValue &entry : voiceArray(body, VoiceProvider::elevenLabs)) {
        // An entry that is no object becomes an empty one here and then fails on the missing
        // "voice_id".
        const QJsonObject object = entry.toObject();
        VoiceOption voice;
        voice.id = requiredText(object, "voice_id", VoiceProvider::elevenLabs);
        voice.name = requiredText(object, "name", VoiceProvider::elevenLabs);
        const QJsonValue labelsValue = object.value(QStringLiteral("labels"));
        // Labels may be absent or null, which leaves the details empty; any other type that is no
        // object makes the answer unreadable.
        if (!labelsValue.isUndefined() && !labelsValue.isNull() && !labelsValue.isObject())
            throw unreadable(VoiceProvider::elevenLabs);
        const QJsonObject labels = labelsValue.toObject();
        // Checks every label, also those not shown, so toString() below cannot turn a wrong type
        // into an empty detail.
        for (auto it = labels.constBegin(); it != labels.constEnd(); ++it) {
            if (!it.value().isString())
                throw unreadable(VoiceProvider::elevenLabs);
        }
        QStringList details;
        // The text may come under either key; "description" wins when both are there.
        const QString description = labels.contains(QStringLiteral("description")) ? QStringLiteral("description")
                                                                                     : QStringLiteral("descriptive");
        // The order of this list is the order shown: gender "female", accent "british" and use
        // case "news" give "female · british · news", with no gap for the missing description.
        for (const QString &key : {QStringLiteral("gender"), QStringLiteral("accent"), description, QStringLiteral("use_case")}) {
            if (labels.contains(key))
                details.append(labels.value(key).toString());
        }
        voice.detail = details.join(QStringLiteral(" · "));
        voices.append(voice);
    }
    std::stable_sort(voices.begin(), voices.end(), [](const VoiceOption &a, const VoiceOption &b) { return a.name < b.name; });
    return voices;
}

QList<VoiceOption> googleVoices(const QByteArray &body)
{
    QList<VoiceOption> voices;
    for (const QJsonValue &entry : voiceArray(body, VoiceProvider::google)) {
        const QJsonObject object = entry.toObject();
        const QJsonValue codes = object.value(QStringLiteral("languageCodes"));
        const QJsonValue gender = object.value(QStringLiteral("ssmlGender"));
        // A gender may be absent but not null, since null is neither undefined nor a string.
        if (!codes.isArray() || !(gender.isUndefined() || gender.isString()))
            throw unreadable(VoiceProvider::google);
        for (const QJsonValue &code : codes.toArray()) {
            if (!code.isString())
                throw unreadable(VoiceProvider::google);
        }
        VoiceOption voice;
        voice.id = requiredText(object, "name", VoiceProvider::google);
        voice.name = voice.id;
        // A voice can carry several language codes, and the first stands for it in sorting and in
        // the later synthesis request. With no codes the locale stays empty and sorts first.
        voice.locale = codes.toArray().isEmpty() ? QString() : codes.toArray().first().toString();
        voice.detail = VoiceText::gender(gender.toString());
        voices.append(voice);
    }
    std::stable_sort(voices.begin(), voices.end(), [](const VoiceOption &a, const VoiceOption &b) {
        return std::tie(a.locale, a.name) < std::tie(b.locale, b.name);
    });
    return voices;
}

QByteArray jsonBody(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Replaces the whole path of the base and does not append to it, so a path already in the base is
// lost while scheme, host and port stay.
QUrl withPath(const QUrl &base, const QString &path)
{
    QUrl url = base;
    url.setPath(path);
    return url;
}

} // namespace

SpeechEndpoints SpeechEndpoints::publicServices()
{
    // The Azure entry is a function and not a URL, because its host depends on the user's region.
    return {QUrl(QString::fromLatin1(SpeechServices::elevenLabs)), QUrl(QString::fromLatin1(SpeechServices::openAI)),
            QUrl(QString::fromLatin1(SpeechServices::googleTextToSpeech)), AzureSpeechClient::defaultEndpoint};
}

VoiceCatalog::VoiceCatalog(MotionKeys keys, std::optional<AzureSpeechConfig> azure, SpeechEndpoints endpoints,
                           SystemVoices systemVoices)
    : m_keys(std::move(keys))
    , m_azure(std::move(azure))
    , m_endpoints(std::move(endpoints))
    , m_systemVoices(std::move(systemVoices))
{
}

// Looks at stored settings only and sends nothing, so a key the provider would refuse still counts
// as ready.
bool VoiceCatalog::isReady(VoiceProvider provider) const
{
    switch (provider) {
    case VoiceProvider::macOS:
        return true;
    case VoiceProvider::azure:
        // The same conditions as in AzureSpeechClient::request; keep the two in step, or a
        // provider shown as ready would fail before sending.
        return m_azure && !m_azure->key.isEmpty() && AzureSpeechConfig::isValidRegion(m_azure->region);
    case VoiceProvider::elevenLabs:
    case VoiceProvider::openAI:
    case VoiceProvider::google:
        break;
    }
    const QStringList names = environment(provider);
    // Each variable the provider names must have a non-empty key. all_of is true for an empty
    // list, so a provider that names none would count as ready.
    return std::all_of(names.cbegin(), names.cend(), [this](const QString &name) { return m_keys.value(name).has_value(); });
}

// A fixed list in its own order, so it needs neither a key nor a request; a missing key shows up
// only when a voice is spoken.
QList<VoiceOption> VoiceCatalog::openAIVoices()
{
    static const char *const names[] = {"alloy", "ash", "ballad", "coral", "echo", "fable", "marin",
                                        "cedar", "nova", "onyx", "sage", "shimmer", "verse"};
    QList<VoiceOption> voices;
    for (const char *name : names) {
        VoiceOption voice;
        voice.id = QString::fromLatin1(name);
        voice.name = VoiceText::capitalised(voice.id);
        voice.detail = QStringLiteral("gpt-4o-mini-tts");
        voices.append(voice);
    }
    return voices;
}

QFuture<QList<VoiceOption>> VoiceCatalog::voices(VoiceProvider provider) const
{
    // The task holds its own copy of the catalogue, so it may outlive this object. An exception
    // thrown inside is kept in the future and comes out when the result is asked for.
    return QtConcurrent::run([catalog = *this, provider] { return catalog.listVoices(provider); });
}

QFuture<std::optional<QByteArray>> VoiceCatalog::preview(const QString &text, const VoiceOption &voice,
                                                         VoiceProvider provider, const std::optional<QString> &style) const
{
    // Text, voice and style are copied as well, since the caller's references may be gone before
    // the task runs.
    return QtConcurrent::run([catalog = *this, text, voice, provider, style] {
        return catalog.speak(text, voice, provider, style);
    });
}

AzureSpeechClient VoiceCatalog::azureClient() const
{
    // Only a missing configuration is caught here. One with an empty key or a bad region passes
    // and is refused by the client with a SpeechError.
    if (!m_azure)
        throw CatalogError::missingKey(title(VoiceProvider::azure));
    return AzureSpeechClient(*m_azure, m_endpoints.azure);
}

QNetworkRequest VoiceCatalog::authorized(VoiceProvider provider, const QUrl &url) const
{
    // Uses the first variable the provider names; value(0) gives an empty name, not a failed
    // access, when there is none.
    const QString variable = environment(provider).value(0);
    const std::optional<QString> key = m_keys.value(variable);
    if (!key)
        throw CatalogError::missingKey(title(provider));
    QNetworkRequest request(url);
    switch (provider) {
    case VoiceProvider::openAI:
        request.setRawHeader("Authorization", "Bearer " + key->toUtf8());
        break;
    case VoiceProvider::google:
        request.setRawHeader("X-Goog-Api-Key", key->toUtf8());
        break;
    // This is ElevenLabs' header. A provider added later needs a case of its own, or its key would
    // be sent under this name.
    default:
        request.setRawHeader("xi-api-key", key->toUtf8());
        break;
    }
    return request;
}

QByteArray VoiceCatalog::send(VoiceProvider provider, const QNetworkRequest &request, const QByteArray &verb,
                              const QByteArray &body) const
{
    QNetworkRequest call = request;
    // Only a request with a body gets the JSON type, so the GET calls for voice lists go without
    // it.
    if (!body.isEmpty())
        call.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const SpeechSender::Reply reply = SpeechSender::exchange(call, verb, body);
    if (reply.status != 200)
        throw CatalogError::http(title(provider), reply.status);
    return reply.body;
}

QList<VoiceOption> VoiceCatalog::listVoices(VoiceProvider provider) const
{
    switch (provider) {
    case VoiceProvider::azure: {
        QList<VoiceOption> voices;
        // The short name becomes the id, because synthesis needs it to name the voice; a missing
        // style list becomes an empty one. Failures here are SpeechErrors, not CatalogErrors.
        for (const AzureVoice &azure : azureClient().voices())
            voices.append({azure.shortName, azure.localName, azure.locale, VoiceText::gender(azure.gender),
                           azure.styleList.value_or(QStringList {})});
        return voices;
    }
    case VoiceProvider::elevenLabs:
        return elevenLabsVoices(send(provider, authorized(provider, withPath(m_endpoints.elevenLabs, QStringLiteral("/v1/voices"))), "GET"));
    case VoiceProvider::openAI:
        return openAIVoices();
    case VoiceProvider::google:
        return googleVoices(send(provider, authorized(provider, withPath(m_endpoints.google, QStringLiteral("/v1/voices"))), "GET"));
    case VoiceProvider::macOS:
        return m_systemVoices.list();
    }
    // Reached only by a value outside the cases above.
    return {};
}

// The style matters for Azure alone; the other providers ignore it. HTTP failures throw, while
// none comes from undecodable Google audio or a failed run of the local tool.
std::optional<QByteArray> VoiceCatalog::speak(const QString &text, const VoiceOption &voice, VoiceProvider provider,
                                              const std::optional<QString> &style) const
{
    switch (provider) {
    case VoiceProvider::azure: {
        // Rebuilds an Azure voice from the option. The synthesis reads only its short name and
        // locale, so the names and gender filled in here do not change the audio.
        const AzureVoice azure {voice.id, voice.name, voice.name, voice.detail, voice.locale, voice.styles};
        return azureClient().synthesize(text, azure, style, 0);
    }
    // withPath() is not used because setPath takes decoded text: an id "a/b" would split into two
    // segments, whereas encoded as "a%2Fb" it stays one.
    case VoiceProvider::elevenLabs: {
        // The id is one path segment whatever it holds ("/", "?" and "#" included).
        const QUrl url = QUrl::fromEncoded(m_endpoints.elevenLabs.toEncoded(QUrl::StripTrailingSlash)
                                           + "/v1/text-to-speech/" + QUrl::toPercentEncoding(voice.id)
                                           + "?output_format=mp3_44100_128");
        const QJsonObject body {{QStringLiteral("text"), text}, {QStringLiteral("model_id"), QStringLiteral("eleven_multilingual_v2")}};
        return send(provider, authorized(provider, url), "POST", jsonBody(body));
    }
    case VoiceProvider::openAI: {
        const QJsonObject body {
            {QStringLiteral("model"), QStringLiteral("gpt-4o-mini-tts")},
            {QStringLiteral("voice"), voice.id},
            {QStringLiteral("input"), text},
            {QStringLiteral("response_format"), QStringLiteral("mp3")},
        };
        return send(provider, authorized(provider, withPath(m_endpoints.openAI, QStringLiteral("/v1/audio/speech"))), "POST",
                    jsonBody(body));
    }
    case VoiceProvider::google: {
        const QJsonObject body {
            {QStringLiteral("input"), QJsonObject {{QStringLiteral("text"), text}}},
            {QStringLiteral("voice"), QJsonObject {{QStringLiteral("languageCode"), voice.locale}, {QStringLiteral("name"), voice.id}}},
            {QStringLiteral("audioConfig"), QJsonObject {{QStringLiteral("audioEncoding"), QStringLiteral("MP3")}}},
        };
        const QByteArray answer = send(provider, authorized(provider, withPath(m_endpoints.google, QStringLiteral("/v1/text:synthesize"))),
                                       "POST", jsonBody(body));
        // Google wraps the audio as Base64 text in a JSON object, unlike the providers above,
        // whose body is the audio itself.
        const QJsonValue audio = QJsonDocument::fromJson(answer).object().value(QStringLiteral("audioContent"));
        if (!audio.isString())
            throw unreadable(provider);
        // Strict decoding: without this flag, characters outside the alphabet would be skipped and
        // damaged audio returned. A decoding error gives none, while a missing field above throws.
        const auto decoded = QByteArray::fromBase64Encoding(audio.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? std::optional(decoded.decoded) : std::nullopt;
    }
    case VoiceProvider::macOS:
        return m_systemVoices.render(text, voice.id);
    }
    return std::nullopt;
}
