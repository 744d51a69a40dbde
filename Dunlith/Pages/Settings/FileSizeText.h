#pragma once

#include <QString>
#include <QStringList>

// The total size of the files as file managers show it ("1 MB", "Zero KB"), in the
// interface locale. A missing or unreadable file counts as nothing; never fails.
QString fileSize(const QStringList &paths);
