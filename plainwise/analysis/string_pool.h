// The context's string pool: lines of results files copied once into a
// chain of large blocks, never trimmed while the context lives.
#pragma once

#include <string_view>

#include "zev/plainwise/zevplw.h"

namespace zev::plainwise {

// The first block, when there is none yet; false when it cannot be made.
bool PreparePool(PlwContext* context);
// A zero-terminated copy of `text` in the pool, or null (message shown).
char* PoolString(PlwContext* context, std::string_view text);
// Frees every block.
void FreePool(PlwContext* context);

}  // namespace zev::plainwise
