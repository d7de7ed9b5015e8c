// MorphAddTermToList: the host's term lists, grown here as terms arrive.
#include <cstring>

#include "allocation.h"
#include "zev/zevdll.h"

namespace {

constexpr uint32_t kGrowth = 4096;
constexpr uint32_t kLink = sizeof(void*);  // the next-block pointer of a chained list

// Bytes a term takes in a list of `type` (the end marker when length is 0).
uint32_t EntrySize(uint16_t type, uint16_t length) {
  switch (type) {
    case ZEV_TERMLIST_TERMS:
    case ZEV_TERMLIST_CHAINED:
      return length + 1u;
    case ZEV_TERMLIST_OFFSETS:
      return 4;
    case ZEV_TERMLIST_FLAGGED_TERMS:
      return 4u + length + 1u;
    case ZEV_TERMLIST_FLAGGED_OFFSETS:
      return 8;
    default:
      return 0;
  }
}

// Makes room for `need` bytes in a block of *size bytes (new bytes zero).
bool Grow(void** block, uint32_t* size, uint64_t need) {
  if (need <= *size) return true;
  uint64_t wanted = (need + kGrowth - 1) / kGrowth * kGrowth;
  if (wanted < static_cast<uint64_t>(*size) + kGrowth) wanted = *size + kGrowth;
  if (wanted > 0xFFFFFFFFull) return false;
  if (UtlAlloc(block, *size, static_cast<uint32_t>(wanted), ZEV_NOMSG) == 0) return false;
  *size = static_cast<uint32_t>(wanted);
  return true;
}

void Put16(char* at, uint16_t value) {
  std::memcpy(at, &value, sizeof value);
}

void Put32(char* at, uint32_t value) {
  std::memcpy(at, &value, sizeof value);
}

// Chained lists: every block keeps room for the empty term that ends it, so
// that a full block can always be closed before the next one is linked.
uint16_t AddChained(void** list, uint32_t* size, uint32_t* used, const char* term,
                    uint16_t length) {
  if (*list == nullptr) {
    *size = 0;
    if (!Grow(list, size, kGrowth)) return ZEV_ERROR_NOT_ENOUGH_MEMORY;
    *used = kLink;
  }
  char* last = static_cast<char*>(*list);
  for (void* next; std::memcpy(&next, last, kLink), next != nullptr;)
    last = static_cast<char*>(next);
  if (length == 0) {
    last[*used] = '\0';
    *used += 1;
    return ZEV_NO_ERROR;
  }
  if (static_cast<uint64_t>(*used) + length + 2 > *size) {
    uint32_t blockSize = length + 2 + kLink > kGrowth ? length + 2 + kLink : kGrowth;
    void* block = nullptr;
    if (UtlAlloc(&block, 0, blockSize, ZEV_NOMSG) == 0) return ZEV_ERROR_NOT_ENOUGH_MEMORY;
    last[*used] = '\0';
    std::memcpy(last, &block, kLink);
    last = static_cast<char*>(block);
    *size = blockSize;
    *used = kLink;
  }
  std::memcpy(last + *used, term, length);
  last[*used + length] = '\0';
  *used += length + 1u;
  return ZEV_NO_ERROR;
}

}  // namespace

extern "C" uint16_t MorphAddTermToList(void** list, uint32_t* size, uint32_t* used,
                                       const char* term, uint16_t length, uint16_t offset,
                                       uint32_t flags, uint16_t type) {
  uint32_t entry = EntrySize(type, length);
  if (list == nullptr || size == nullptr || used == nullptr || entry == 0 ||
      (term == nullptr && length > 0))
    return ZEV_ERROR_INVALID_PARAMETER;
  // In the lists of zero-terminated terms a zero byte inside a term would
  // split it, or end the list where the term begins.
  bool terminated = type == ZEV_TERMLIST_TERMS || type == ZEV_TERMLIST_FLAGGED_TERMS ||
                    type == ZEV_TERMLIST_CHAINED;
  if (terminated && length > 0 && std::memchr(term, '\0', length) != nullptr)
    return ZEV_ERROR_INVALID_PARAMETER;
  if (type == ZEV_TERMLIST_CHAINED) return AddChained(list, size, used, term, length);
  if (*list == nullptr) *size = 0;
  if (*used > *size) return ZEV_ERROR_INVALID_PARAMETER;
  if (!Grow(list, size, static_cast<uint64_t>(*used) + entry)) return ZEV_ERROR_NOT_ENOUGH_MEMORY;
  char* at = static_cast<char*>(*list) + *used;
  std::memset(at, 0, entry);
  if (length > 0) {  // the end marker is all zeros
    switch (type) {
      case ZEV_TERMLIST_TERMS:
        std::memcpy(at, term, length);
        break;
      case ZEV_TERMLIST_OFFSETS:
        Put16(at, length);
        Put16(at + 2, offset);
        break;
      case ZEV_TERMLIST_FLAGGED_TERMS:
        Put32(at, flags);
        std::memcpy(at + 4, term, length);
        break;
      case ZEV_TERMLIST_FLAGGED_OFFSETS:
        Put32(at, flags);
        Put16(at + 4, length);
        Put16(at + 6, offset);
        break;
      default:
        break;
    }
  }
  *used += entry;
  return ZEV_NO_ERROR;
}
