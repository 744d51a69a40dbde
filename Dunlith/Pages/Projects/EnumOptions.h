#pragma once

#include "Base/EnumText.h"
#include "DesignSystem/Components/KelvoOption.h"

// Every case of an enumeration as a choice: its stored text as the value, its title as shown.
template <typename E>
KelvoOptions enumOptions()
{
    KelvoOptions options;
    for (E value : allCases<E>())
        options.append({toRaw(value), title(value)});
    return options;
}
