#pragma once

#include <QString>
#include <QTemporaryDir>

namespace KelvoTest {

// A private home folder for one test. Points HOME, the XDG folders and TMPDIR into a
// fresh temporary folder and restores the previous values when it goes away, so that
// nothing a test does reaches the real home folder.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString home() const;
    QString dataHome() const;
    QString configHome() const;
    QString cacheHome() const;
    QString runtimeDir() const;

    // Writes a file (creating its folders) and returns its absolute path.
    QString writeFile(const QString &relativePath, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

} // namespace KelvoTest
