#pragma once

#include <QString>

// The last component of a slash-separated path, trailing slashes not counting:
// "/code/app/" → "app". A path of slashes only comes back whole; an empty one stays empty.
QString lastPathComponent(const QString &path);
