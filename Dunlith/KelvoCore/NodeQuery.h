#pragma once

#include "KelvoCore/NodeKind.h"

#include <optional>

// Whether a listing includes the rows marked archived.
enum class Archived { excluded, included };

// What a memory listing without a project lists: the global memories (those of no project)
// or the memories of every project too.
enum class WithoutProject { globalMemories, allMemories };

// What a search reads of each memory it finds: the whole memory, or all but its body (left
// empty), for a list of hits that shows no text of them.
enum class SearchRead { wholeMemories, withoutBodies };

// Which memories a listing returns, beside the project it is asked for.
struct NodeQuery
{
    std::optional<NodeKind> kind {};
    Archived archived = Archived::excluded;
    WithoutProject withoutProject = WithoutProject::globalMemories;
    // At most this many; no limit when negative.
    int limit = -1;
};
