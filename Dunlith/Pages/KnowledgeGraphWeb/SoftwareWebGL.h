#pragma once

#include "Pages/KnowledgeGraphDrawing/WebEngineSandbox.h"

#include <QByteArray>

// Chromium keeps WebGL away from the GPUs on its blocklist, and Mesa's software renderers
// (llvmpipe and its kin: virtual machines, remote desktops, machines whose GPU driver is
// not used) are on it, although they draw the graph well. Where OpenGL renders in software,
// the web engine is told to ignore its blocklist through QTWEBENGINE_CHROMIUM_FLAGS, unless
// the user's own flags already say so; a GPU that is on the blocklist stays off it, and the
// graph page then says it has no WebGL.
class SoftwareWebGL
{
public:
    static constexpr const char *flagsVariable = WebEngineSandbox::flagsVariable;
    static constexpr const char *ignoreBlocklist = "--ignore-gpu-blocklist";

    SoftwareWebGL() = delete;

    // While the program runs one thread only: makes the variable exist (empty when the user
    // set none), so that allow() later changes a value in place, which other threads
    // reading the environment meanwhile survive.
    static void reserveFlagsVariable();
    // Before the web engine starts (its first profile): adds the flag when OpenGL renders in
    // software here. Looks once per run; the engine reads the variable only as it starts.
    static void allow();

    // Whether an OpenGL renderer's name is one of Mesa's software rasterisers.
    static bool isSoftwareRenderer(const QByteArray &renderer);
    // The flags with the blocklist ignored; unchanged when they already ignore it.
    static QByteArray withBlocklistIgnored(const QByteArray &flags);

private:
    static QByteArray renderer();
};
