#pragma once

#include <QString>

// A stored project status as a label: "inactive" → "Inactive". Each word starts upper case,
// the rest lower case; a status of another value is shown the same way.
QString capitalizedStatus(const QString &status);
