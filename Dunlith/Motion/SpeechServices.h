#pragma once

// The public HTTPS base addresses of the speech services (scheme and host, no path): named
// in the build instructions Claude Code follows, and the default addresses of the clients
// that list and preview voices.
namespace SpeechServices {

inline constexpr const char *elevenLabs = "https://api.elevenlabs.io";
inline constexpr const char *openAI = "https://api.openai.com";
inline constexpr const char *googleTextToSpeech = "https://texttospeech.googleapis.com";

} // namespace SpeechServices
