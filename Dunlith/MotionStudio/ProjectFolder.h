#pragma once

#include <QString>
#include <QStringList>

// Whether paths lie inside a project's folder, compared folder by folder on cleaned
// absolute paths with links resolved where the path exists: "/code/app2" is not inside
// "/code/app", and "/code/app/../secret" is not inside it either.
namespace ProjectFolder {

bool contains(const QString &root, const QString &path);
// The absolute paths of `paths` that lie inside `root`, in their order; none for an empty root.
QStringList inside(const QString &root, const QStringList &paths);

} // namespace ProjectFolder
