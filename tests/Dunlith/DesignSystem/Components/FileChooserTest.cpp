#include "DesignSystem/Components/FileChooser.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next file dialog: notes the folder it opened in, then chooses `path`, or
// cancels without one. The answer is given again until the dialog closes (should it not take
// it at once, or warn in a box of its own).
class DialogAnswer : public QObject
{
public:
    explicit DialogAnswer(std::optional<QString> path) : m_path(std::move(path))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { answer(); });
        m_poll.start(10);
    }

    QString openedIn;

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            if (auto *warning = qobject_cast<QDialog *>(modal))
                warning->reject();
            return;
        }
        if (openedIn.isEmpty()) {
            openedIn = dialog->directory().absolutePath();
            connect(dialog, &QDialog::finished, &m_poll, &QTimer::stop);
        }
        if (!m_path) {
            dialog->reject();
            return;
        }
        // Typed into its name field, then its accept button.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(*m_path);
        static_cast<QDialog *>(dialog)->accept();
    }

    std::optional<QString> m_path;
    QTimer m_poll;
};

} // namespace

TEST(FileChooser, OpensInTheHomeFolderOrTheLastFolderChosenNeverTheWorkingFolder)
{
    KelvoTest::TestHome home;
    const QString working = QDir::currentPath();
    const QString elsewhere = home.path() + QStringLiteral("/program");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir::setCurrent(elsewhere));
    const QString documents = home.home() + QStringLiteral("/Documents");
    const QString project = home.home() + QStringLiteral("/src/atlas");
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(QDir().mkpath(project));

    // Before any choice: the caller's folder, else the home folder.
    struct Case
    {
        QString suggested;
        QString opens;
    };
    const Case cases[] = {
        {QString(), home.home()},
        {documents, documents},
        {home.home() + QStringLiteral("/Backups/Automatic"), home.home()},
        {documents + QStringLiteral("/not/yet/made"), documents},
        {QStringLiteral("relative/folder"), home.home()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileChooser::startFolder(c.suggested), c.opens) << c.suggested.toStdString();

    DialogAnswer first {project};
    EXPECT_EQ(FileChooser::ask({.acceptLabel = QStringLiteral("Choose")}, nullptr), project);
    EXPECT_EQ(first.openedIn, home.home());

    // Every chooser then opens where the user last was, whatever its caller suggests.
    DialogAnswer cancelled {std::nullopt};
    EXPECT_EQ(FileChooser::ask({.suggestedFolder = documents}, nullptr), std::nullopt);
    EXPECT_EQ(cancelled.openedIn, project);

    // A chosen file leaves its folder.
    const QString song = project + QStringLiteral("/song.wav");
    QFile(song).open(QIODevice::WriteOnly);
    DialogAnswer file {song};
    EXPECT_EQ(FileChooser::ask({.kind = FileChooser::Kind::file}, nullptr), song);
    EXPECT_EQ(file.openedIn, project);
    EXPECT_EQ(FileChooser::startFolder(documents), project);

    QDir::setCurrent(working);
}
