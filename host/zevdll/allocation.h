// Blocks that this library hands to its callers (segment texts, term lists,
// protect tables) come from one allocator, so that callers free them, and
// allocate their own, through UtlAlloc.
#pragma once

#include <cstddef>
#include <string_view>

namespace zev::zevdll {

// A zero-filled block, or null.
void* AllocateZeroed(std::size_t size);
// A copy of the text with a terminator, or null.
char* DuplicateText(std::string_view text);
void FreeBlock(void* block);

}  // namespace zev::zevdll
