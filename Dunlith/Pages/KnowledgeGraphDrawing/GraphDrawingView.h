#pragma once

#include "Pages/KnowledgeGraphDrawing/GraphDrawingProcess.h"
#include "Platform/FreedMemory.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

class GraphBridge;

// The knowledge graph's area: shows the pictures the drawing process makes of the graph
// page and passes it the pointer. The page's scripts and messages go through the bridge. The
// process starts when the area is shown; a while after the area was hidden it is let go,
// with all the memory the drawing took, and the next showing starts another. When it ends
// by itself, stopped() says so and the area stays empty until drawAgain() or the next
// showing. A process that shows no picture in time, or does not draw the graph the page
// awaits in time, is let go too, and stopped() says it stalled. The window being minimised
// only pauses the drawing.
class GraphDrawingView : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        GraphDrawingProcess::Program program;
        // How long the process outlives the area being hidden: coming back within it finds
        // the graph drawn.
        std::chrono::milliseconds releaseAfter {std::chrono::seconds(20)};
        // How long a process may take, while the area is shown, to its first picture, and to
        // drawing the graph the page awaits (awaitDrawn()); a drawing takes seconds at most.
        std::chrono::milliseconds firstPictureLimit {std::chrono::seconds(20)};
        std::chrono::milliseconds drawnLimit {std::chrono::seconds(60)};
    };

    // kelvo-graph of this installation; an empty path when it is missing.
    static GraphDrawingProcess::Program installedProgram();

    GraphDrawingView(GraphBridge &bridge, Options options, QWidget *parent = nullptr);
    ~GraphDrawingView() override;

    GraphDrawingProcess &process() const { return *m_process; }
    // The last picture; null while there is none.
    const QImage &picture() const { return m_picture; }
    // Starts another process after the last one ended by itself.
    void drawAgain();
    // Whether the page waits for the graph to be drawn (it shows that it is drawing).
    void awaitDrawn(bool waiting);

signals:
    // The drawing process ended by itself (a fault), or could not start.
    void stopped(GraphDrawingProcess::End end);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void startDrawing();
    void release();
    void showPicture(const QImage &picture);
    void watch();
    void giveUp();

    QPointer<GraphBridge> m_bridge;
    GraphDrawingProcess *m_process;
    QTimer m_release;
    QTimer m_firstPicture;
    QTimer m_drawn;
    // The running process has shown a picture.
    bool m_pictured = false;
    // The area is on the screen.
    bool m_shown = false;
    bool m_awaitingDrawn = false;
    QImage m_picture;
    // Each picture is a copy of a few megabytes.
    FreedMemory m_freedPictures {std::chrono::seconds(1)};
};
