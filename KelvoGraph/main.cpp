#include "Pages/KnowledgeGraphWeb/GraphDrawingServer.h"
#include "Pages/KnowledgeGraphWeb/SoftwareWebGL.h"

#include <QApplication>

int main(int argc, char **argv)
{
    SoftwareWebGL::reserveFlagsVariable();
    // The web view shares its OpenGL contexts with Qt's; set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvo-graph"));
    return GraphDrawingServer::exec(app);
}
