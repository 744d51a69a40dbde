#pragma once

#include "Accounts/ClaudeAccountsModel.h"
#include "Accounts/ManagerTestSupport.h"
#include "ClaudeCode/ClaudeCodeCLIError.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "Motion/ClaudeMotionEngine.h"
#include "Motion/SpeechKeyFiles.h"
#include "MotionStudio/MotionStudioModel.h"
#include "Platform/Preferences.h"
#include "SpeechPlayback/VoicePreviewPlayer.h"

#include "ClaudeRunQueue.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

// Loads the studio and waits until what it reads of the memory has arrived.
inline void loadAndWait(MotionStudioModel &model)
{
    QSignalSpy loaded(&model, &MotionStudioModel::loaded);
    model.load();
    EXPECT_TRUE(loaded.count() > 0 || loaded.wait());
}

// Waits until the history has been read again after a change of the memory.
inline void historyReadAgain(MotionStudioModel &model)
{
    QSignalSpy changed(&model, &MotionStudioModel::historyChanged);
    EXPECT_TRUE(changed.count() > 0 || changed.wait());
}

inline ClaudeCodeStatus signInStatus(bool loggedIn)
{
    ClaudeCodeStatus status;
    status.loggedIn = loggedIn;
    return status;
}

// The shared objects a motion studio reads, in a folder of the case's own: a memory
// database, a profile manager, Claude Code accounts whose sign-in the case sets, and a queue
// of Claude Code answers. The preferences and key files of the test program's home start
// empty.
struct StudioHarness
{
    QTemporaryDir dir;
    std::unique_ptr<QSettings> preferences = Preferences::open();
    KelvoHub hub {dir.path() + QStringLiteral("/kelvo.sqlite")};
    std::unique_ptr<ProfileManager> manager = startManager(dir.path() + QStringLiteral("/Dunlith"));
    // By configuration folder ("" for the default account); no entry: the check fails.
    QMap<QString, ClaudeCodeStatus> statuses {{QString(), signInStatus(true)}};
    QMap<QString, ClaudeUsageResult> limits;
    ClaudeAccountsModel claude {accountServices()};
    ClaudeRunQueue queue;
    // Runs started while the gate is closed wait until it opens.
    struct Gate
    {
        std::atomic<bool> closed = false;
        QSemaphore passes;
    };
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();

    void closeGate()
    {
        gate->passes.tryAcquire(gate->passes.available());
        gate->closed = true;
    }
    void openGate()
    {
        gate->closed = false;
        gate->passes.release(100);
    }

    StudioHarness()
    {
        Preferences::open()->clear();
        QFile::remove(SpeechKeyFiles::motionKeys());
        QFile::remove(SpeechKeyFiles::azureSpeech());
    }

    KelvoStore &store() { return *hub.store(); }

    // Each voice sample the studio played, in order; they go to a real player, which may
    // refuse them, on an output that takes them without a sound (the test machine may have
    // none, and the backend cannot play without one).
    std::shared_ptr<QList<QByteArray>> played = std::make_shared<QList<QByteArray>>();
    std::shared_ptr<VoicePreviewPlayer> player = [] {
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return std::make_shared<VoicePreviewPlayer>(nullptr,
                                                    VoicePreviewPlayer::Output {[] { return true; }, [](QMediaPlayer &) {}});
    }();

    // A WAV file of `milliseconds` of silence: 16-bit mono at 8 kHz.
    static QByteArray wavSample(int milliseconds)
    {
        const quint32 dataBytes = quint32(milliseconds) * 16;
        QByteArray wav;
        QDataStream out(&wav, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        out << quint32(36 + dataBytes);
        out.writeRawData("WAVEfmt ", 8);
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
        out.writeRawData("data", 4);
        out << dataBytes;
        wav.append(QByteArray(int(dataBytes), '\0'));
        return wav;
    }

    std::unique_ptr<MotionStudioModel> model(const QString &language = QStringLiteral("en"))
    {
        return model(services(language));
    }
    std::unique_ptr<MotionStudioModel> model(MotionStudioServices services)
    {
        return std::make_unique<MotionStudioModel>(&hub, manager.get(), &claude, *preferences, std::move(services));
    }

    MotionStudioServices services(const QString &language = QStringLiteral("en"))
    {
        MotionStudioServices services;
        // Nothing answers there: a voice list asked for by a case that does not set up a
        // server of its own fails at once instead of reaching out.
        const QUrl nowhere(QStringLiteral("http://127.0.0.1:9"));
        services.speech = {nowhere, nowhere, nowhere, [nowhere](const QString &) { return nowhere; }};
        services.playPreview = [played = played, player = player](const QByteArray &audio) {
            played->append(audio);
            return player->play(audio);
        };
        services.run = [run = queue.function(), gate = gate](const QStringList &arguments,
                                                             const std::optional<QByteArray> &input) {
            if (gate->closed)
                gate->passes.acquire();
            return run(arguments, input);
        };
        services.language = language;
        return services;
    }

    // A project with a root folder of its own under the case's folder.
    QString project(const QString &name)
    {
        const QString root = dir.path() + QStringLiteral("/") + name;
        QDir().mkpath(root);
        return store().setupProject(name, root, QString()).project.id;
    }
    QString root(const QString &name) const { return dir.path() + QStringLiteral("/") + name; }

    static void setPreference(const char *key, const QString &value) { Preferences::open()->setValue(QLatin1String(key), value); }
    static QString preference(const char *key) { return Preferences::open()->value(QLatin1String(key)).toString(); }

    // The Claude Code accounts, each with its configuration folder made.
    QList<ClaudeCodeAccount> codeAccounts() const
    {
        const auto accounts = ClaudeCodeAccount::all(manager->profiles(), manager->store());
        for (const ClaudeCodeAccount &account : accounts) {
            if (account.configDirectory)
                QDir().mkpath(*account.configDirectory);
        }
        return accounts;
    }

    bool refreshAccounts()
    {
        QFuture<void> done = claude.refresh(ClaudeCodeAccount::all(manager->profiles(), manager->store()),
                                            ClaudeAccountsModel::Refresh::force);
        return finishes(done);
    }

private:
    ClaudeAccountsModel::Services accountServices()
    {
        ClaudeAccountsModel::Services s;
        s.readStatus = [this](const std::optional<QString> &folder) {
            const QString key = folder.value_or(QString());
            if (!statuses.contains(key))
                return QtFuture::makeExceptionalFuture<ClaudeCodeStatus>(
                    ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::failed, QStringLiteral("unknown")));
            return QtFuture::makeReadyFuture(statuses.value(key));
        };
        s.fetchUsage = [this](const std::optional<QString> &folder) {
            const ClaudeUsageResult result = limits.value(folder.value_or(QString()), ClaudeUsage {});
            if (const auto *error = std::get_if<ClaudeUsageError>(&result))
                return QtFuture::makeExceptionalFuture<ClaudeUsage>(*error);
            return QtFuture::makeReadyFuture(std::get<ClaudeUsage>(result));
        };
        s.openScript = [](const QString &) {};
        return s;
    }
};

// A Claude Code answer with a plan of one short scene, which passes the timing checks.
inline QByteArray planAnswer(const QString &title)
{
    ClaudeMotionEngine::Fields f;
    f.title = title;
    f.hook = QStringLiteral("Dinner, sorted.");
    f.storyboard = {{0, 4, QStringLiteral("phone"), QStringLiteral("slide in"), QStringLiteral("Plan"),
                     QStringLiteral("Shop.")}};
    f.voiceoverScript = QStringLiteral("Shop.");
    f.musicDirection = QStringLiteral("warm");
    f.questions = {QStringLiteral("Which price?")};
    f.prompt = QStringLiteral("Build ") + title;
    return ClaudeRunQueue::answer(f.toJson());
}

// A Claude Code answer with the analysis (its project id is the caller's to set).
inline QByteArray analysisAnswer(const MotionAnalysis &analysis)
{
    QJsonObject json = analysis.toJson();
    json.remove(QStringLiteral("projectId"));
    return ClaudeRunQueue::answer(json);
}
