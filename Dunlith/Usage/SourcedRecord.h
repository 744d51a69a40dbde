#pragma once

#include "Usage/UsageRecord.h"

// A parsed response with the label of the account whose logs held it.
struct SourcedRecord
{
    QString account;
    UsageRecord record;
};
