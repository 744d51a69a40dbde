/*
 * Runs VoiceCatalog against a loopback HTTP server and checks both directions: the requests sent
 * for previews and voice lists, and how replies, refusals and dropped connections come back as
 * audio or errors. The fixture points the provider addresses at that server, which keeps the
 * received heads and bodies for comparison. The server answers on the test's own thread, so calls
 * go through awaitResult, which serves events while waiting; a plain blocking wait would hang.
 * Replies must be set before the call that uses them.
 */
#include "Speech/AzureSpeechClient.h"
#include "Speech/CatalogError.h"
#include "Speech/SpeechError.h"
#include "Speech/VoiceCatalog.h"

#include "Common/QtPrinters.h"
#include "LoopbackHttpServer/LoopbackHttpServer.h"
#include "SpeechTesting.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The values differ from one another, so a header or a log line shows exactly which key was used.
const MotionKeys allKeys {{{"ELEVENLABS_API_KEY", "el-secret"}, {"OPENAI_API_KEY", "oa-secret"}, {"GOOGLE_TTS_API_KEY", "gg-secret"}}};
const AzureSpeechConfig azureConfig {"az-secret", "westeurope"};

// Compares names without regard to case and splits at the first colon, so a value may contain
// colons itself. A request line such as "POST /v1/text:synthesize" also has a colon, but the part
// before it matches no header name. Trimming removes the carriage return left by splitting at line
// feeds; a missing header gives an empty array.
QByteArray header(const QByteArray &head, const QByteArray &name)
{
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QByteArray requestLine(const QByteArray &head)
{
    return head.left(head.indexOf('\r'));
}

class SpeechServer : public ::testing::Test
{
protected:
    LoopbackHttpServer server;
    QStringList logged;

    SpeechEndpoints endpoints() const
    {
        const QUrl base = server.address();
        // The Azure entry is a function from region to address. Here it ignores the region, and it
        // captures the base by value because it is called after this method has returned.
        return {base, base, base, [base](const QString &) { return QUrl(base.toString() + "/"); }};
    }

    // The tests use the returned catalog as a temporary. It lives until the end of the full
    // expression, so the wait belongs in the same expression as the call.
    VoiceCatalog catalog(const MotionKeys &keys = allKeys, std::optional<AzureSpeechConfig> azure = azureConfig) const
    {
        return VoiceCatalog(keys, azure, endpoints());
    }

    // value() gives an empty array for a missing index, so a request without a body reads as an
    // empty object rather than failing on the index.
    QJsonObject body(qsizetype i = 0) const { return QJsonDocument::fromJson(server.bodies.value(i)).object(); }
};

// Uses the id as the display name too and leaves the gender empty.
VoiceOption option(const QString &id, const QString &locale = {}, const QStringList &styles = {})
{
    return {id, id, locale, {}, styles};
}

} // namespace

TEST_F(SpeechServer, PreviewRequestsOfEachProvider)
{
    struct Case
    {
        VoiceProvider provider;
        VoiceOption voice;
        QByteArray line;
        QByteArray authName;
        QByteArray authValue;
        QJsonObject body;
    };
    // The quotes show that the text is escaped in the JSON body.
    const QString text = "Bonjour \"vous\"";
    // The ElevenLabs voice id becomes part of the path, so its reserved characters must be
    // encoded: a/b?c#d e turns into a%2Fb%3Fc%23d%20e. Unencoded, the question mark would start
    // the query and the hash would cut off the rest.
    const Case cases[] = {
        {VoiceProvider::elevenLabs, option("a/b?c#d e"),
         "POST /v1/text-to-speech/a%2Fb%3Fc%23d%20e?output_format=mp3_44100_128 HTTP/1.1", "xi-api-key", "el-secret",
         {{"text", text}, {"model_id", "eleven_multilingual_v2"}}},
        {VoiceProvider::openAI, option("alloy"), "POST /v1/audio/speech HTTP/1.1", "Authorization", "Bearer oa-secret",
         {{"model", "gpt-4o-mini-tts"}, {"voice", "alloy"}, {"input", text}, {"response_format", "mp3"}}},
        {VoiceProvider::google, option("fr-FR-Neural2-A"), "POST /v1/text:synthesize HTTP/1.1", "X-Goog-Api-Key", "gg-secret",
         {{"input", QJsonObject {{"text", text}}},
          {"voice", QJsonObject {{"languageCode", ""}, {"name", "fr-FR-Neural2-A"}}},
          {"audioConfig", QJsonObject {{"audioEncoding", "MP3"}}}}},
    };
    for (const Case &c : cases) {
        // The checks read entry 0, so what the previous case left must go first.
        server.requests.clear();
        server.bodies.clear();
        // Google wraps the audio as Base64 inside JSON, and the preview must return it decoded;
        // the other two send the audio bytes as they are.
        server.answer = c.provider == VoiceProvider::google ? LoopbackHttpServer::http(200, R"({"audioContent":"SUQz"})")
                                                            : LoopbackHttpServer::http(200, "ID3-mp3");
        // A style is passed in all three cases although the expected bodies have no field for it:
        // these providers get the request without it.
        const auto audio = awaitResult(catalog().preview(text, c.voice, c.provider, "cheerful"));
        ASSERT_EQ(server.requests.size(), 1);
        const QByteArray head = server.requests[0];
        EXPECT_EQ(requestLine(head), c.line);
        EXPECT_EQ(header(head, c.authName), c.authValue);
        EXPECT_EQ(header(head, "User-Agent"), "KelvoAI");
        EXPECT_EQ(header(head, "Content-Type"), "application/json");
        // Compares parsed objects, so the order of the fields in the sent text does not matter.
        EXPECT_EQ(body(), c.body);
        EXPECT_EQ(audio, c.provider == VoiceProvider::google ? QByteArray("ID3") : QByteArray("ID3-mp3"));
    }
}

TEST_F(SpeechServer, AzurePreviewSendsSsml)
{
    server.answer = LoopbackHttpServer::http(200, "mp3");
    const VoiceOption denise {"fr-FR-DeniseNeural", "Denise", "fr-FR", "Female", {"cheerful"}};
    // The text holds an ampersand and angle brackets, which are markup in SSML. The first call
    // passes no style; the second passes one that the voice lists.
    EXPECT_EQ(awaitResult(catalog().preview("Salut & <bye>", denise, VoiceProvider::azure, std::nullopt)), QByteArray("mp3"));
    EXPECT_EQ(awaitResult(catalog().preview("Salut", denise, VoiceProvider::azure, QString("cheerful"))), QByteArray("mp3"));
    ASSERT_EQ(server.requests.size(), 2);
    const QByteArray head = server.requests[0];
    EXPECT_EQ(requestLine(head), "POST /cognitiveservices/v1 HTTP/1.1");
    EXPECT_EQ(header(head, "Ocp-Apim-Subscription-Key"), "az-secret");
    EXPECT_EQ(header(head, "Content-Type"), "application/ssml+xml");
    EXPECT_EQ(header(head, "X-Microsoft-OutputFormat"), "audio-24khz-48kbitrate-mono-mp3");
    EXPECT_EQ(header(head, "User-Agent"), "KelvoAI");
    EXPECT_EQ(server.bodies[0], AzureSpeechClient::ssml("Salut & <bye>", "fr-FR-DeniseNeural", "fr-FR", std::nullopt, 0).toUtf8());
    // With a style, the express-as element encloses the prosody element, and a preview is spoken
    // at the unchanged rate, +0%.
    EXPECT_TRUE(server.bodies[1].contains("<mstts:express-as style=\"cheerful\"><prosody rate=\"+0%\">Salut</prosody>"));
}

TEST_F(SpeechServer, ListRequests)
{
    // The replies are used in the order of the calls, which are awaited one after the other.
    // ElevenLabs and Google answer with an object holding the voices, Azure with a bare array.
    server.answers = {LoopbackHttpServer::http(200, R"({"voices":[]})"), LoopbackHttpServer::http(200, R"({"voices":[]})"),
                      LoopbackHttpServer::http(200, "[]")};
    awaitResult(catalog().voices(VoiceProvider::elevenLabs));
    awaitResult(catalog().voices(VoiceProvider::google));
    awaitResult(catalog().voices(VoiceProvider::azure));
    ASSERT_EQ(server.requests.size(), 3);
    EXPECT_EQ(requestLine(server.requests[0]), "GET /v1/voices HTTP/1.1");
    // The first two request lines are identical, so it is the key header that tells the providers
    // apart.
    EXPECT_EQ(header(server.requests[0], "xi-api-key"), "el-secret");
    EXPECT_EQ(requestLine(server.requests[1]), "GET /v1/voices HTTP/1.1");
    EXPECT_EQ(header(server.requests[1], "X-Goog-Api-Key"), "gg-secret");
    EXPECT_EQ(requestLine(server.requests[2]), "GET /cognitiveservices/voices/list HTTP/1.1");
    EXPECT_EQ(header(server.requests[2], "Ocp-Apim-Subscription-Key"), "az-secret");
    for (const QByteArray &head : server.requests)
        EXPECT_EQ(header(head, "User-Agent"), "KelvoAI");
}

TEST_F(SpeechServer, RefusalsToTheirDescriptions)
{
    struct Case
    {
        VoiceProvider provider;
        int status;
        QString description;
    };
    // Azure differs from the others: 401 gets the hint about key and region, but 403 is reported
    // as a plain error with its number.
    const Case cases[] = {
        {VoiceProvider::elevenLabs, 401, "ElevenLabs rejected the key. Check it and its permissions."},
        {VoiceProvider::elevenLabs, 403, "ElevenLabs rejected the key. Check it and its permissions."},
        {VoiceProvider::elevenLabs, 500, "ElevenLabs answered with error 500."},
        {VoiceProvider::openAI, 401, "OpenAI rejected the key. Check it and its permissions."},
        {VoiceProvider::openAI, 403, "OpenAI rejected the key. Check it and its permissions."},
        {VoiceProvider::openAI, 500, "OpenAI answered with error 500."},
        {VoiceProvider::google, 401, "Google Cloud Text-to-Speech rejected the key. Check it and its permissions."},
        {VoiceProvider::google, 403, "Google Cloud Text-to-Speech rejected the key. Check it and its permissions."},
        {VoiceProvider::google, 500, "Google Cloud Text-to-Speech answered with error 500."},
        {VoiceProvider::azure, 401, "Azure rejected the key. Check it, and that it belongs to this region."},
        {VoiceProvider::azure, 403, "Azure Speech answered with error 403."},
        {VoiceProvider::azure, 500, "Azure Speech answered with error 500."},
    };
    for (const Case &c : cases) {
        // The reply has a body of its own, and the exact comparison below shows that none of it
        // enters the description.
        server.answer = LoopbackHttpServer::http(c.status, R"({"detail":"the body of a failure"})");
        try {
            awaitResult(catalog().preview("Hi", option("v"), c.provider, std::nullopt));
            ADD_FAILURE() << "no error for " << c.status;
        } catch (const KelvoError &error) {
            EXPECT_EQ(error.description(), c.description);
        }
    }
}

TEST_F(SpeechServer, ADroppedConnectionGivesTheTransportsText)
{
    // An empty answer makes the server drop the connection without a status line, so there is no
    // HTTP code to report.
    server.answer = QByteArray();
    try {
        awaitResult(catalog().voices(VoiceProvider::elevenLabs));
        ADD_FAILURE() << "no error";
    } catch (const CatalogError &) {
        // The handler for CatalogError has to stand before the one for KelvoError, as handlers are
        // tried in order and the wider type would take both.
        ADD_FAILURE() << "an HTTP error for a dropped connection";
    } catch (const KelvoError &error) {
        EXPECT_FALSE(error.description().isEmpty());
        EXPECT_FALSE(error.description().contains("el-secret"));
    }
}

TEST_F(SpeechServer, MissingKeysFailBeforeAnyRequest)
{
    struct Case
    {
        VoiceProvider provider;
        QString description;
    };
    const Case cases[] = {
        {VoiceProvider::elevenLabs, "Add your ElevenLabs API key first."},
        {VoiceProvider::openAI, "Add your OpenAI API key first."},
        {VoiceProvider::google, "Add your Google Cloud Text-to-Speech API key first."},
        {VoiceProvider::azure, "Add your Azure AI Speech API key first."},
    };
    for (const Case &c : cases) {
        try {
            // The endpoints still lead to the server, so a request sent in spite of the missing
            // key would be recorded and fail the last check of this test.
            awaitResult(VoiceCatalog({}, std::nullopt, endpoints()).preview("Hi", option("v"), c.provider, std::nullopt));
            ADD_FAILURE() << "no error";
        } catch (const CatalogError &error) {
            EXPECT_EQ(error.kind(), CatalogError::Kind::missingKey);
            EXPECT_EQ(error.description(), c.description);
        }
    }
    // Settings that are present but unusable give another error than absent ones: SpeechError with
    // invalidConfig instead of CatalogError with missingKey. An empty key and a malformed region
    // get the same text.
    for (const AzureSpeechConfig &bad : {AzureSpeechConfig {"", "westeurope"}, AzureSpeechConfig {"k", "West Europe"}}) {
        try {
            awaitResult(catalog(allKeys, bad).voices(VoiceProvider::azure));
            ADD_FAILURE() << "no error";
        } catch (const SpeechError &error) {
            EXPECT_EQ(error.kind(), SpeechError::Kind::invalidConfig);
            EXPECT_EQ(error.description(), "Add your Azure Speech key and region (for example switzerlandnorth).");
        }
    }
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(SpeechServer, NoKeyReachesALogLine)
{
    // A message handler is a plain function pointer, so the lambda may not capture anything. It
    // reaches the fixture's list through this static pointer instead.
    static QStringList *sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        sink->append(message);
    });
    // In the order of the loop: OpenAI is refused, Google loses the connection and Azure succeeds,
    // so both kinds of failure and a success are covered.
    server.answers = {LoopbackHttpServer::http(401, "{}"), QByteArray(), LoopbackHttpServer::http(200, "mp3")};
    for (VoiceProvider provider : {VoiceProvider::openAI, VoiceProvider::google, VoiceProvider::azure}) {
        try {
            awaitResult(catalog().preview("Hi", option("v"), provider, std::nullopt));
        } catch (const KelvoError &error) {
            // Error descriptions go into the same list and must meet the same rule as log lines.
            logged.append(error.description());
        }
    }
    // The previous handler must be back before the pointer is cleared, or a later message would be
    // appended through a null pointer.
    qInstallMessageHandler(previous);
    sink = nullptr;
    for (const QString &line : logged) {
        for (const char *secret : {"el-secret", "oa-secret", "gg-secret", "az-secret"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
    }
}

TEST_F(SpeechServer, GoogleAudioMustBeValidBase64)
{
    // The first reply has the field, but its space and exclamation mark are not Base64: the
    // preview gives no audio and no error. The second lacks the field, which is an error. The two
    // calls below depend on this order.
    server.answers = {LoopbackHttpServer::http(200, R"({"audioContent":"not base64!"})"),
                      LoopbackHttpServer::http(200, R"({"other":1})")};
    EXPECT_EQ(awaitResult(catalog().preview("Hi", option("v"), VoiceProvider::google, std::nullopt)), std::nullopt);
    EXPECT_THROW(awaitResult(catalog().preview("Hi", option("v"), VoiceProvider::google, std::nullopt)), KelvoError);
}
