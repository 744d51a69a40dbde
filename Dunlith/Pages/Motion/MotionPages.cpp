#include "Pages/Motion/MotionPages.h"

#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "Pages/Motion/MotionStudioPage.h"
#include "Shell/Model/PageRegistry.h"

void registerMotionPages(PageRegistry &pages)
{
    pages.add(AppDestination::motionStudio, [](const AppEnvironment &environment, QWidget *parent) {
        MotionStudioServices services;
        services.language = InterfaceLanguage::shownLanguage();
        return new MotionStudioPage(environment, std::move(services), parent);
    });
}
