#pragma once

// The four looks of a text button, in listing order.
enum class KelvoButtonKind { Primary, Secondary, Ghost, Destructive };
