#pragma once

#include "Base/EnumText.h"

// The state of a task memory, in listing order.
enum class TaskStatus { Open, InProgress, Done };

template <>
struct EnumTexts<TaskStatus>
{
    static constexpr std::array<std::pair<TaskStatus, const char *>, 3> table {{
        {TaskStatus::Open, "open"},
        {TaskStatus::InProgress, "in_progress"},
        {TaskStatus::Done, "done"},
    }};
};
