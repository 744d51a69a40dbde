#pragma once

#include "Usage/UsageBucket.h"

// A bucket with the label of the account whose logs held it.
struct SourcedBucket
{
    QString account;
    UsageBucket bucket;

    friend bool operator==(const SourcedBucket &, const SourcedBucket &) = default;
};
