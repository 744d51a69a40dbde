#include "Pages/Motion/MotionPages.h"

#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "Pages/Motion/MotionStudioPage.h"
#include "Shell/Model/PageRegistry.h"
#include "SpeechPlayback/VoicePreviewPlayer.h"

#include <QCoreApplication>

void registerMotionPages(PageRegistry &pages)
{
    pages.add(AppDestination::motionStudio, [](const AppEnvironment &environment, QWidget *parent) {
        MotionStudioServices services;
        services.language = InterfaceLanguage::shownLanguage();
        services.playPreview = [](const QByteArray &audio) {
            // One player for the whole run: a sample keeps playing after the studio is left,
            // and the next one takes its place. Made with the first sample, since making it
            // loads the media backend, which the studio's opening must not wait for.
            static VoicePreviewPlayer *player = new VoicePreviewPlayer(QCoreApplication::instance());
            return player->play(audio);
        };
        return new MotionStudioPage(environment, std::move(services), &PathChooser::ask, parent);
    });
}
