#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QSettings;

// Tells when the preferences cannot be saved. QSettings writes on its own, a moment after
// each change, and keeps quiet when that fails (a read-only file or folder, a full disk):
// this looks after every such write and says it once.
class PreferencesSaveCheck : public QObject
{
    Q_OBJECT

public:
    // `preferences` outlives the check.
    explicit PreferencesSaveCheck(QSettings &preferences, QObject *parent = nullptr);

    // What the user is told; none until a save failed. It stays once set.
    const std::optional<QString> &failure() const { return m_failure; }

    // Saves what is pending now and looks at the outcome.
    void check();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The first failed save; failure() holds the text.
    void failed();

private:
    void look();

    QSettings &m_preferences;
    std::optional<QString> m_failure;
};
