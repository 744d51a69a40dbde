/*
 * Keeps a pointer to the model and the widgets that show its state; no copy of the brief is held
 * here. The key status and the key entry come and go with the state of the service, while the
 * other widgets are made once in the constructor.
 */
#pragma once

#include "Pages/Motion/MotionCard.h"
#include "Speech/VoiceOption.h"

#include <optional>

class KeyEntry;
class KelvoButton;
class KelvoLabel;
class KelvoSelect;
class KelvoToggle;
class MotionStudioModel;
class ProgressIndicator;
class QVBoxLayout;
class StatusIndicator;
class TextInput;

// The voice-over: on or off, its language, the speech service with its key, the voice and
// its speaking style, and a spoken sample of the chosen voice.
class VoiceCard : public MotionCard
{
    Q_OBJECT
public:
    explicit VoiceCard(MotionStudioModel *model, QWidget *parent = nullptr);

    void refresh();

    KelvoToggle *voiceover() const { return m_toggle; }
    KelvoSelect *language() const { return m_language; }
    KelvoSelect *service() const { return m_service; }
    QWidget *ready() const { return m_ready; }
    // Null until a ready service has been shown, and replaced when its text changes, so a caller
    // shouldn't keep the pointer.
    StatusIndicator *keyStatus() const { return m_status; }
    KelvoButton *removeButton() const { return m_remove; }
    KelvoSelect *voice() const { return m_voice; }
    KelvoLabel *noVoice() const { return m_noVoice; }
    QWidget *styleField() const { return m_styleField; }
    KelvoSelect *style() const { return m_style; }
    TextInput *previewText() const { return m_previewText; }
    KelvoButton *listenButton() const { return m_listen; }
    // Null while the selected service is ready; replaced when another service needs a key.
    KeyEntry *keyEntry() const { return m_keyEntry; }

private:
    void refreshPicker();
    std::optional<VoiceOption> selectedVoice() const;
    void pickVoice(const QString &id);

    MotionStudioModel *m_model;
    KelvoToggle *m_toggle;
    KelvoSelect *m_language;
    QWidget *m_withVoice;
    KelvoSelect *m_service;
    KelvoLabel *m_serviceSummary;
    QWidget *m_ready;
    QWidget *m_statusRow;
    StatusIndicator *m_status = nullptr;
    QVBoxLayout *m_statusLayout;
    KelvoButton *m_remove;
    ProgressIndicator *m_loading;
    KelvoLabel *m_error;
    QWidget *m_picker;
    KelvoSelect *m_voice;
    KelvoLabel *m_noVoice;
    // Label and style box together, so both are hidden at once.
    QWidget *m_styleField;
    KelvoSelect *m_style;
    TextInput *m_previewText;
    KelvoButton *m_listen;
    QVBoxLayout *m_keySlot;
    KeyEntry *m_keyEntry = nullptr;
};
