#pragma once

#include <QString>

// A stored project status as a label. The three statuses the program writes read in the
// interface language ("inactive" → "Inactive", « Inactif »); any other stored text is shown
// with each word starting upper case and the rest lower case ("on HOLD" → "On Hold").
QString statusTitle(const QString &status);
QString capitalizedStatus(const QString &status);
