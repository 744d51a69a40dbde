// Makes a backup of a memory and ends as a kill -9 ends a program, at one step of the
// backup: nothing of its own runs after that, no clean-up, no destructor.
//   stopped-backup <database> <destination> <name> <step>
// where <step> is 0 (the database copied), 1 (the extra files copied) or 2 (the manifest
// written). It writes "stopping" on standard output right before it stops.
#include "KelvoCore/KelvoBackup.h"
#include "KelvoCore/KelvoStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5)
        return 2;
    const auto stopAt = KelvoBackup::Step(arguments.at(4).toInt());
    KelvoStore store(arguments.at(1));
    KelvoBackup::exportBackup(store, {}, arguments.at(2), arguments.at(3), QDateTime::currentDateTimeUtc(),
                              KelvoBackup::Origin::user, [stopAt](KelvoBackup::Step step) {
        if (step != stopAt)
            return;
        std::puts("stopping");
        std::fflush(stdout);
        std::raise(SIGKILL);
    });
    return 1;
}
