#pragma once

#include <QList>
#include <QString>

#include <optional>

// An account's colour. The raw text (the case's own name) is what profiles.json stores;
// the colour values and labels belong to the pages and the icon renderer.
enum class ProfileColor { orange, red, pink, purple, indigo, blue, teal, green, yellow, graphite };

QString toRaw(ProfileColor color);
std::optional<ProfileColor> profileColorFromRaw(const QString &raw);
// Every case, in order.
const QList<ProfileColor> &allProfileColors();
