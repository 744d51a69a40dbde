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
// showing. The window being minimised only pauses the drawing.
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

    QPointer<GraphBridge> m_bridge;
    GraphDrawingProcess *m_process;
    QTimer m_release;
    QImage m_picture;
    // Each picture is a copy of a few megabytes.
    FreedMemory m_freedPictures {std::chrono::seconds(1)};
};
