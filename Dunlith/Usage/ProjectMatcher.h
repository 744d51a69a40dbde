#pragma once

#include <QList>
#include <QString>

#include <optional>

// Maps a working folder to the memory project whose root folder holds it.
class ProjectMatcher
{
public:
    ProjectMatcher() = delete;

    // The project whose root path equals `folder` or is a parent folder of it; the longest
    // root path wins, the first in the list among equally long ones. Projects without a root
    // path never match. Comparison is exact: nothing is normalised. Works on any project
    // type with a `rootPath` member: an optional text, or a plain one that is empty when the
    // project has no root.
    template <typename Project>
    static std::optional<Project> project(const QString &folder, const QList<Project> &projects)
    {
        const Project *best = nullptr;
        qsizetype bestLength = -1;
        for (const Project &candidate : projects) {
            const QString *root = rootPathOf(candidate.rootPath);
            if (root && root->size() > bestLength && holds(*root, folder)) {
                best = &candidate;
                bestLength = root->size();
            }
        }
        return best ? std::optional<Project>(*best) : std::nullopt;
    }

    // True when `folder` is `root` itself or lies below it.
    static bool holds(const QString &root, const QString &folder);

private:
    static const QString *rootPathOf(const std::optional<QString> &root)
    {
        return root ? &*root : nullptr;
    }
    static const QString *rootPathOf(const QString &root)
    {
        return root.isEmpty() ? nullptr : &root;
    }
};
