#pragma once

#include <QFont>

// The type scale: the desktop's general font (mono: its fixed-width font) at fixed sizes.
// Sizes are in the same device-independent pixels as every other length of the components,
// so text keeps its proportion to the controls it sits in. Built once on first use; a
// QGuiApplication must exist.
class KelvoFont
{
public:
    KelvoFont() = delete;

    static const QFont &display();   // 34, semibold
    static const QFont &h1();        // 26, semibold
    static const QFont &h2();        // 20, semibold
    static const QFont &h3();        // 15, semibold
    static const QFont &body();      // 13, regular
    static const QFont &bodySmall(); // 12, regular
    static const QFont &caption();   // 11, regular
    static const QFont &metadata();  // 11, medium
    static const QFont &mono();      // 12, regular, monospaced

    // The height of one line of text in the font, rounded up to whole pixels: what a row
    // drawn by a delegate gives each of its lines.
    static int lineHeight(const QFont &font);
};
