#pragma once

// The two looks every colour token has a value for.
enum class Appearance { Light, Dark };
