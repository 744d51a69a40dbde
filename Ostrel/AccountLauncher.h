#pragma once

#include <QString>
#include <QVariantMap>

// What the launcher inside a launcher bundle does when it is opened: it reads the
// account's data folder from its own bundle's Info.plist, brings the Claude Desktop
// instance running on that folder forward, or starts one there. It has no window; a
// failure ends in an alert and exit status 1.
class AccountLauncher
{
public:
    AccountLauncher(int &argc, char **argv);

    // The exit status: 0 when an instance was brought forward or started, 1 after an alert.
    int run();

    // The Info.plist of the bundle whose Contents/MacOS holds the running program.
    static QString ownInfoPlist();

private:
    int fail(const QString &title, const QString &message);

    int &m_argc;
    char **m_argv;
    QString m_profileName;
};
