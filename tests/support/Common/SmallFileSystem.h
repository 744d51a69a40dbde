#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace KelvoTest {

// Runs `check` in a child process that sees an empty file system of `bytes` (tmpfs) at
// `folder`, which exists: a disk that fills up, without root, in a user and mount namespace
// of the child's own. What `check` returned (empty when all was as it should be); none when
// the system allows no such namespace, so that the test can be skipped. `check` runs alone
// in the child: it reports through its answer, never through test assertions.
std::optional<QString> onSmallFileSystem(const QString &folder, qint64 bytes, const std::function<QString()> &check);

// As onSmallFileSystem(), but the child sees the file `source` mounted on the file `target`
// (both exist), as containers and development environments give a single file: `target`
// then cannot be renamed over nor removed (EBUSY).
std::optional<QString> withFileMountedOn(const QString &target, const QString &source,
                                         const std::function<QString()> &check);

} // namespace KelvoTest
