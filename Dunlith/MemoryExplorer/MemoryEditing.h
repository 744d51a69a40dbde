#pragma once

// What the memory editor's draft becomes when saved: the selected memory, or a new one.
enum class MemoryEditing { existingMemory, newMemory };
