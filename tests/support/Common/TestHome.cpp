/*
 * Makes a temporary folder, turns the process's environment towards it, and puts the environment
 * back at the end. The constructor saves the variables of one list before it changes them, and the
 * destructor walks the saved pairs, so a variable set here must also be in that list to be
 * restored. The environment belongs to the whole process, so objects whose lives overlap must end
 * in reverse order.
 */
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace KelvoTest {

namespace {
const char *const kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                  "XDG_RUNTIME_DIR", "XDG_STATE_HOME", "XDG_DATA_DIRS",
                                  "XDG_CONFIG_DIRS", "CLAUDE_CONFIG_DIR", "KELVO_DB_PATH"};
}

TestHome::TestHome()
    : m_dir(QDir::tempPath() + QStringLiteral("/kelvo-test-XXXXXX"))
{
    // Saved before the folder is checked, so the destructor has its pairs either way. A variable
    // that was not set gets a null value, which the destructor tells from one set to an empty
    // string.
    for (const char *name : kVariables) {
        m_saved.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    }
    if (!m_dir.isValid())
        return;
    const QString root = m_dir.path();
    for (const QString &sub : {home(), dataHome(), configHome(), cacheHome(), runtimeDir()})
        QDir().mkpath(sub);
    // 0700, which the XDG rules ask of a runtime folder and which Qt checks before it uses one.
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ExeOwner);
    qputenv("HOME", home().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_CACHE_HOME", cacheHome().toUtf8());
    qputenv("XDG_STATE_HOME", (root + QStringLiteral("/home/.local/state")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toUtf8());
    // Only the test's own folders: no system-wide .desktop files or MIME handlers leak in.
    qputenv("XDG_DATA_DIRS", (root + QStringLiteral("/system-data")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (root + QStringLiteral("/system-config")).toUtf8());
    qunsetenv("CLAUDE_CONFIG_DIR");
    qunsetenv("KELVO_DB_PATH");
}

TestHome::~TestHome()
{
    for (const auto &[name, value] : std::as_const(m_saved)) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

QString TestHome::home() const { return m_dir.path() + QStringLiteral("/home"); }
QString TestHome::dataHome() const { return home() + QStringLiteral("/.local/share"); }
QString TestHome::configHome() const { return home() + QStringLiteral("/.config"); }
QString TestHome::cacheHome() const { return home() + QStringLiteral("/.cache"); }
QString TestHome::runtimeDir() const { return m_dir.path() + QStringLiteral("/run"); }

// The path counts from the temporary folder, not from home(): "home/.local/bin/claude" ends up
// below home(). An earlier file is replaced, and a failure ends the test program.
QString TestHome::writeFile(const QString &relativePath, const QByteArray &bytes) const
{
    const QString path = QDir(m_dir.path()).absoluteFilePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("TestHome: cannot write %s", qPrintable(path));
    return path;
}

} // namespace KelvoTest
