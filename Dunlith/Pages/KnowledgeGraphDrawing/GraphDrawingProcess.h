#pragma once

#include <QImage>
#include <QJsonValue>
#include <QObject>
#include <QProcessEnvironment>
#include <QSize>
#include <QStringList>

#include <chrono>
#include <optional>

class GraphDrawingRun;
class QEvent;

// The process that draws the knowledge graph (kelvo-graph), seen from Kelvo AI: started
// when wanted, told the graph page's scripts, the size and visibility of the graph area
// and the pointer's input over it; it hands back the page's messages and its pictures. A fault while drawing (a graphics driver's, the web engine's) ends that
// process only, which ended() reports. Main thread only.
class GraphDrawingProcess : public QObject
{
    Q_OBJECT

public:
    enum class End {
        failedToStart,
        crashed,
        // It runs, but drew nothing in time (said by whoever watches it, never by the process).
        stalled,
    };
    Q_ENUM(End)

    struct Program
    {
        QString path;
        QStringList arguments;
        // The program's own when none.
        std::optional<QProcessEnvironment> environment;
    };

    // A process asked to stop that is still there after this is ended with all it started.
    static constexpr std::chrono::milliseconds stopGrace {3000};

    explicit GraphDrawingProcess(Program program, QObject *parent = nullptr);
    // Ends every process it started, at once.
    ~GraphDrawingProcess() override;

    // Started and neither stopped nor ended since.
    bool isRunning() const { return m_run != nullptr; }
    // The running process's id; 0 when none runs.
    qint64 processId() const;
    // Starts a process unless one runs. What was sent while none ran went nowhere.
    void start();
    // Lets the running process go: it quits, and whatever it drew with is given back.
    // ended() does not follow.
    void stop();

    // Scripts run in the order sent, once the page has loaded.
    void runScript(const QByteArray &script);
    void resize(QSize size);
    // The last picture that came (frameArrived) is on the screen: the next one may come. Until
    // then newer pictures wait, and only the newest of them comes.
    void pictureShown();
    void setShown(bool shown);
    // A pointer event over the graph area, in its coordinates; others are ignored.
    void sendInput(const QEvent &event);

signals:
    void pageMessage(const QJsonValue &body);
    void frameArrived(const QImage &picture);
    // The running process ended without being asked to, or never started; detail: why, for
    // the log.
    void ended(GraphDrawingProcess::End end, const QString &detail);

private:
    void onRunEnded(GraphDrawingRun *run, End end, const QString &detail);

    Program m_program;
    GraphDrawingRun *m_run = nullptr;
};
