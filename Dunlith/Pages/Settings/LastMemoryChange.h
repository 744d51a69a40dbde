#pragma once

#include <QString>

class KelvoHub;

// When a memory last changed, archived ones included, as the interface writes a day and
// time; "—" without a store, without memories or when the store cannot say.
QString lastMemoryChangeText(const KelvoHub *kelvo);
