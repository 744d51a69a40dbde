#pragma once

#include <QString>

// The text without the spaces and tabs at its ends. Line breaks are kept: a name or a task
// made of line breaks is not blank by this rule.
QString trimmedOfSpacesAndTabs(const QString &text);
