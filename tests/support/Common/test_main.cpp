// Entry of every test program: a private temporary home is set up before Qt reads any
// environment variable, then the Qt application object the tests need is created.
#include "Common/TestHome.h"
#include "Common/TestLanguage.h"

#include <gmock/gmock.h>

#ifdef KELVO_GUI_TEST
#include "DesignSystem/Tokens/AppLanguage.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "Platform/Preferences.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KelvoTest::TestHome home;
    if (!home.isValid())
        qFatal("cannot create the temporary home folder");
#ifdef KELVO_GUI_TEST
    // As in the program: the graph page's web view needs it before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    TestApplication app(argc, argv);
#ifdef KELVO_GUI_TEST
    // The screenshot cases run a second time with the interface in French (see
    // kelvo_add_gtest); the whole run then reads as a French user sees the program.
    if (KelvoTest::runsInFrench()) {
        AppLanguage(AppLanguage::French).apply(*Preferences::open());
        InterfaceLanguage::install(app);
    }
#endif
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
