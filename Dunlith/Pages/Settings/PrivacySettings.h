#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

class KelvoButton;
class KelvoLabel;

// The Privacy & Security section: what stays on this computer, every flow that leaves it,
// where secrets are kept, and the usage cache's size, as the file now is, with a button that
// removes it and has the logs read again.
class PrivacySettings : public QWidget
{
    Q_OBJECT

public:
    explicit PrivacySettings(const AppEnvironment &environment, QWidget *parent = nullptr);

    KelvoLabel *cacheSize() const { return m_cacheSize; }
    KelvoButton *clearButton() const { return m_clear; }

private:
    QString cachePath() const;
    void clearCache();
    void followCacheFile();
    void showCacheSize();

    AppEnvironment m_environment;
    KelvoLabel *m_cacheSize = nullptr;
    KelvoButton *m_clear = nullptr;
};
