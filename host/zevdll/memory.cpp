// UtlAlloc over the C allocator: callers grow blocks in place and rely on
// new bytes being zero.
#include <cstdlib>
#include <cstring>

#include "allocation.h"
#include "host_messages.h"
#include "zev/exits/entry_guard.h"

namespace zev::zevdll {

// A request for 0 bytes is raised to 1, so a successful call always returns a distinct,
// zero-filled block.
void* AllocateZeroed(std::size_t size) {
  return std::calloc(1, size == 0 ? 1 : size);
}

// Returns nullptr when malloc fails. The copy comes from malloc, so FreeBlock releases it.
char* DuplicateText(std::string_view text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

void FreeBlock(void* block) {
  std::free(block);
}

}  // namespace zev::zevdll

using namespace zev;
using namespace zev::zevdll;

extern "C" int32_t UtlAlloc(void** pointer, uint32_t oldSize, uint32_t newSize, uint16_t report) {
  if (pointer == nullptr) return 0;
  // A new size of 0 frees the block and nulls the caller's pointer, and it counts as success.
  if (newSize == 0) {
    FreeBlock(*pointer);
    *pointer = nullptr;
    return 1;
  }
  void* block = nullptr;
  if (*pointer == nullptr) {
    block = AllocateZeroed(newSize);
  } else {
    // If realloc fails, the old block stays allocated and *pointer is left unchanged.
    block = std::realloc(*pointer, newSize);
    // Only the grown tail is zeroed. For example, with oldSize 16 and newSize 64, bytes 16 to 63
    // become zero, so the caller's oldSize must be the block's real size.
    if (block != nullptr && newSize > oldSize)
      std::memset(static_cast<char*>(block) + oldSize, 0, newSize - oldSize);
  }
  if (block == nullptr) {
    // The no-memory message is shown only when report asks for it. Either way the call returns 0.
    if (WantsReport(report)) {
      zev::exits::GuardEntry(
          0, [] { return ShowMessage(kMessageNoMemory, ZEV_STYLE_OK, ZEV_KIND_ERROR, {}); });
    }
    return 0;
  }
  *pointer = block;
  return 1;
}
