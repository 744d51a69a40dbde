#include "App/KelvoAIApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The graph page's web view shares its GL contexts with the widgets; this must be set
    // before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return KelvoAIApp::exec(app);
}
