#pragma once

// The three sizes of the buttons, in listing order.
enum class KelvoControlSize { Small, Regular, Large };
