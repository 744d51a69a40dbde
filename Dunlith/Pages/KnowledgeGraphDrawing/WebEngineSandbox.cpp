/*
 * Predicts whether the web engine would refuse to start, from the user id and the sandbox settings
 * in the environment.
 */
#include "Pages/KnowledgeGraphDrawing/WebEngineSandbox.h"

#include <algorithm>

namespace {

// Chromium takes a switch with one dash or two, and with or without a value.
bool turnsSandboxOff(QStringView flag)
{
    if (flag.startsWith(u"--"))
        flag = flag.mid(2);
    else if (flag.startsWith(u'-'))
        flag = flag.mid(1);
    // Without a “=” indexOf gives -1, and left(-1) keeps the whole flag.
    return flag.left(flag.indexOf(u'=')) == u"no-sandbox";
}

} // namespace

bool WebEngineSandbox::refusesToStart(uid_t user, const QProcessEnvironment &environment)
{
    if (user != 0 || environment.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")))
        return false;
    // Tabs and newlines become single spaces first, so splitting at spaces finds each flag.
    const QStringList flags = environment.value(QString::fromLatin1(flagsVariable))
                                  .simplified()
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::none_of(flags.begin(), flags.end(), [](const QString &flag) { return turnsSandboxOff(flag); });
}
