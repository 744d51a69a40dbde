/*
 * Copies a tree of fixture files into a test's home and describes the two accounts that go with
 * it. The constructor does all the file work; the accounts are built anew at each call from fixed
 * ids and one fixed UTC time, so a test can compare results exactly in any time zone. Only the
 * home's path is kept here, so the TestHome must live as long as the files are needed.
 */
#pragma once

#include "Accounts/Profile.h"
#include "Accounts/ProfileStore.h"
#include "Common/TestHome.h"
#include "Extensions/ExtensionScopes.h"
#include "Platform/AppPaths.h"

#include <QDateTime>
#include <QTimeZone>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace KelvoTest {

// A home folder as Claude Code and Claude Desktop write it (tests/Dunlith/Extensions/
// fixtures/home), copied into the test's home with "@HOME@" in JSON files replaced by
// the home's path and every file dated `fixtureTime`. One account of each provider.
class ExtensionFixtureHome
{
public:
    static QDateTime fixtureTime() { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC); }
    static QUuid codeAccountId() { return QUuid(QStringLiteral("0A1B2C3D-0000-4000-8000-00000000000A")); }
    static QUuid desktopAccountId() { return QUuid(QStringLiteral("0B1B2C3D-0000-4000-8000-00000000000B")); }

    explicit ExtensionFixtureHome(const TestHome &home)
        : m_home(home.home())
    {
        const QString source = QStringLiteral(KELVO_EXTENSION_FIXTURE_HOME);
        // Hidden is needed for names that begin with a dot. Only files are listed, so an empty
        // folder is not copied.
        QDirIterator files(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString from = files.next();
            // What follows the source folder begins with a slash: from /src/home, the file
            // /src/home/a/b.json becomes /a/b.json below the new home.
            copy(from, m_home + from.mid(source.size()));
        }
    }

    QString home() const { return m_home; }
    // "Work" (Claude Code) then "Personal" (Claude Desktop).
    QList<Profile> profiles() const
    {
        Profile code;
        code.id = codeAccountId();
        code.name = QStringLiteral("Work");
        code.provider = AIProvider::claudeCode;
        code.createdAt = fixtureTime();
        Profile desktop;
        desktop.id = desktopAccountId();
        desktop.name = QStringLiteral("Personal");
        desktop.provider = AIProvider::claudeDesktop;
        desktop.createdAt = fixtureTime();
        return {code, desktop};
    }
    ProfileStore store() const { return ProfileStore(AppPaths::dunlithDataFolder()); }
    ExtensionScopes scopes() const { return ExtensionScopes::current(profiles(), store()); }

private:
    void copy(const QString &from, const QString &to) const
    {
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile in(from);
        if (!in.open(QIODevice::ReadOnly))
            qFatal("cannot read fixture %s", qPrintable(from));
        QByteArray bytes = in.readAll();
        // Chosen by the ending of the name, in lower case; other files are copied byte for byte.
        if (to.endsWith(QLatin1String(".json")))
            bytes.replace("@HOME@", m_home.toUtf8());
        QFile out(to);
        // Flushed before the time is set: bytes still in the buffer would be written at close and
        // move the file's time to now.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
            qFatal("cannot write %s", qPrintable(to));
        out.setFileTime(fixtureTime(), QFileDevice::FileModificationTime);
    }

    QString m_home;
};

} // namespace KelvoTest
