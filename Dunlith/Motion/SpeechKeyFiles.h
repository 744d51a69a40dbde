#pragma once

#include <QString>

// The two files that hold the speech services' keys, in the application's data folder:
// motion-keys.json (ElevenLabs, OpenAI and Google keys by variable name) and
// azure-speech.json (the Azure key and region).
namespace SpeechKeyFiles {

QString motionKeys();
QString azureSpeech();

} // namespace SpeechKeyFiles
