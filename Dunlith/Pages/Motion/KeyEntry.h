#pragma once

#include "Motion/VoiceProvider.h"

#include <QWidget>

class KelvoButton;
class MotionStudioModel;
class TextInput;

// The key of one speech service typed and saved (with the region for Azure), a link to the
// service's key page and where the key is kept. The key field is masked and emptied once
// the key is saved.
class KeyEntry : public QWidget
{
    Q_OBJECT
public:
    KeyEntry(MotionStudioModel *model, VoiceProvider provider, QWidget *parent = nullptr);

    void refresh();
    TextInput *key() const { return m_key; }
    TextInput *region() const { return m_region; }
    KelvoButton *saveButton() const { return m_save; }

    // The web page where the service issues keys; none for the system voices.
    static QString keyPage(VoiceProvider provider);

private:
    MotionStudioModel *m_model;
    VoiceProvider m_provider;
    TextInput *m_key;
    TextInput *m_region = nullptr;
    KelvoButton *m_save;
};
