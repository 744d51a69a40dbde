/*
 * Turns start at login on and off through one desktop entry on disk; no state is cached, so each
 * query reads the file again, and failures to change it are thrown.
 */
#include "Platform/LoginItem.h"

#include "Base/KelvoError.h"
#include "Platform/AppPaths.h"
#include "Platform/DesktopEntry.h"
#include "Platform/Folders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

LoginItem::LoginItem(QString entryPath, QString program)
    : m_entryPath(std::move(entryPath))
    , m_program(std::move(program))
{
}

LoginItem LoginItem::application()
{
    // Needs a living QCoreApplication, which supplies the program's path.
    return {AppPaths::autostartFolder() + QStringLiteral("/KelvoAI.desktop"),
            QCoreApplication::applicationFilePath()};
}

bool LoginItem::isEnabled() const
{
    // An entry that cannot be read (none, one too large) is off: the desktop would not start
    // the program from it either.
    const auto entry = DesktopEntry::read(m_entryPath);
    if (!entry)
        return false;
    // A missing Hidden key becomes an empty string and counts as on; “true” in any letter case,
    // such as “TRUE”, counts as off.
    return DesktopEntry::value(*entry, u"Hidden").value_or(QString()).compare(QLatin1String("true"),
                                                                                Qt::CaseInsensitive) != 0;
}

void LoginItem::setEnabled(bool enabled) const
{
    if (enabled)
        write();
    else
        remove();
}

void LoginItem::write() const
{
    // Built before the disk is touched, so a path that can't be expressed throws with no folder
    // made. The old entry isn't consulted.
    const std::optional<QByteArray> entry =
        DesktopEntry::application(QStringLiteral("Kelvo AI"), {m_program}, m_program, QStringLiteral("kelvo-ai"));
    if (!entry)
        throw KelvoError(tr("The program's path “%1” can't be written into a desktop entry.").arg(m_program));
    if (const auto made = Folders::create(QFileInfo(m_entryPath).absolutePath()); !made)
        throw made.error();
    if (const auto written = DesktopEntry::write(m_entryPath, *entry); !written)
        throw written.error();
}

void LoginItem::remove() const
{
    QFile entry(m_entryPath);
    // An entry already gone is no error, so turning off twice is harmless.
    if (entry.exists() && !entry.remove())
        throw KelvoError(tr("Couldn't remove “%1”: %2").arg(m_entryPath, entry.errorString()));
}
