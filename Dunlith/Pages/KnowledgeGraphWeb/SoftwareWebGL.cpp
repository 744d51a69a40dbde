/*
 * Finds out which renderer OpenGL draws with and, for a software one, adds a switch to the web
 * engine's flags variable. KnowledgeGraphView calls allow just before it makes its profile, since
 * a later change would go unread.
 */
#include "Pages/KnowledgeGraphWeb/SoftwareWebGL.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

void SoftwareWebGL::reserveFlagsVariable()
{
    if (!qEnvironmentVariableIsSet(flagsVariable))
        qputenv(flagsVariable, QByteArray());
}

void SoftwareWebGL::allow()
{
    // A local static is initialised once, even when threads arrive together, so later calls skip
    // the OpenGL work.
    static const bool looked = [] {
        if (isSoftwareRenderer(renderer()))
            qputenv(flagsVariable, withBlocklistIgnored(qgetenv(flagsVariable)));
        return true;
    }();
    Q_UNUSED(looked);
}

bool SoftwareWebGL::isSoftwareRenderer(const QByteArray &renderer)
{
    const QByteArray name = renderer.toLower();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("software rasterizer");
}

QByteArray SoftwareWebGL::withBlocklistIgnored(const QByteArray &flags)
{
    // The older spelling is still understood.
    for (const QByteArray &flag : flags.simplified().split(' ')) {
        if (flag == ignoreBlocklist || flag == "--ignore-gpu-blacklist")
            return flags;
    }
    const QByteArray given = flags.trimmed();
    // “--a” becomes “--a --ignore-gpu-blocklist”; blank flags become the switch alone.
    return given.isEmpty() ? QByteArray(ignoreBlocklist) : given + ' ' + ignoreBlocklist;
}

QByteArray SoftwareWebGL::renderer()
{
    // The web engine draws with the application's shared OpenGL context: its renderer is
    // the one to ask. Without a valid one the engine has no WebGL to offer anyway.
    QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (!shared || !shared->isValid())
        return {};
    // A context of its own, sharing with the global one, so that the shared context need not be
    // made current here.
    QOpenGLContext context;
    context.setFormat(shared->format());
    context.setShareContext(shared);
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface))
        return {};
    // glGetString needs the current context and may give null; the name is copied before the
    // context is let go.
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const QByteArray renderer(name ? name : "");
    context.doneCurrent();
    return renderer;
}
