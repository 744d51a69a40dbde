/*
 * Creates the Qt application and returns KelvoAIApp's result as exit code.
 */
#include "App/KelvoAIApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return KelvoAIApp::exec(app);
}
