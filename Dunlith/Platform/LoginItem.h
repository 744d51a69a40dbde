#pragma once

#include <QCoreApplication>
#include <QString>

// Opening the application when the user logs in: a desktop entry in the autostart folder
// ($XDG_CONFIG_HOME/autostart) that starts the program. The item is on while the entry
// exists and is not hidden (Hidden=true is how a desktop turns an entry off).
class LoginItem
{
    Q_DECLARE_TR_FUNCTIONS(LoginItem)

public:
    // `entryPath`: the desktop entry; `program`: what it starts.
    LoginItem(QString entryPath, QString program);
    // KelvoAI.desktop in the autostart folder, starting the running program.
    static LoginItem application();

    const QString &entryPath() const { return m_entryPath; }

    bool isEnabled() const;
    // Writes the entry (atomically) or removes it. Throws KelvoError with the reason; the
    // entry is then as it was.
    void setEnabled(bool enabled) const;

private:
    void write() const;
    void remove() const;

    QString m_entryPath;
    QString m_program;
};
