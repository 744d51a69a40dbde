#pragma once

#include <QString>

// A short description of an HTTP status in the interface language: the standard phrase
// of the common statuses, else the status's class ("server error").
QString httpReasonPhrase(int status);
