/*
 * Copies strings into a chain of blocks, each a PLWPOOLBLOCK header with its data right behind it.
 * The first block is made on demand, new ones are linked right after it, and FreePool releases
 * them all at once.
 */
#include "string_pool.h"

#include <cstring>

#include "context_files.h"

namespace zev::plainwise {
namespace {

constexpr uint32_t kBlockSize = 20000;

PLWPOOLBLOCK* NewBlock(std::size_t size) {
  auto* block = AllocateZeroed<PLWPOOLBLOCK>(sizeof(PLWPOOLBLOCK) + size);
  if (block != nullptr) block->size = static_cast<uint32_t>(size);
  return block;
}

char* Data(PLWPOOLBLOCK* block) {
  return reinterpret_cast<char*>(block + 1);
}

}  // namespace

bool PreparePool(PlwContext* context) {
  if (context->stringPool == nullptr) context->stringPool = NewBlock(kBlockSize);
  return context->stringPool != nullptr;
}

char* PoolString(PlwContext* context, std::string_view text) {
  // The limit keeps header plus data within the 32-bit size.
  if (!PreparePool(context) || text.size() >= 0xFFFFFFFFu - sizeof(PLWPOOLBLOCK)) return nullptr;
  std::size_t needed = text.size() + 1;
  PLWPOOLBLOCK* block = context->stringPool;
  while (block != nullptr && block->size - block->used < needed) block = block->next;
  if (block == nullptr) {
    // Text longer than a standard block gets a block of exactly its size: 25000 bytes give 25001.
    block = NewBlock(needed > kBlockSize ? needed : kBlockSize);
    if (block == nullptr) return nullptr;
    block->next = context->stringPool->next;
    context->stringPool->next = block;
  }
  char* copy = Data(block) + block->used;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  block->used += static_cast<uint32_t>(needed);
  return copy;
}

void FreePool(PlwContext* context) {
  PLWPOOLBLOCK* block = context->stringPool;
  while (block != nullptr) {
    PLWPOOLBLOCK* next = block->next;
    Release(block);
    block = next;
  }
  // Reset so that PreparePool starts a new chain.
  context->stringPool = nullptr;
}

}  // namespace zev::plainwise
