// The engine's C face: one exported name per ordinal. Every import answers a
// status character; nothing but a status crosses back, not even an exception.
#include <new>

#include "engine.h"

// Gives each import default visibility and C linkage, so it is exported from the shared library
// under its plain name.
#define EFL_EXPORT extern "C" __attribute__((visibility("default")))

namespace zev::eflnl26w {
namespace {

// This handle value ends a token list or an attribute chain.
constexpr std::uint16_t kNoToken = 0xFFFF;
// A token record, as the imports below read it, holds the next token at 0, the type at 2, the
// class at 4, the text offset at 6, the length at 10 and the attribute count at 14. Its 4-byte
// attribute entries follow it, then any normalised text.
constexpr std::size_t kTokenRecordSize = 16;

// The catch-all and noexcept turn an out-of-memory into kNoMemory and any other exception into
// kEngineError, so no exception reaches the C caller.
template <typename Body>
int Guard(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return status::kNoMemory;
  } catch (...) {
    return status::kEngineError;
  }
}

// The record of a token in the last token list; null for the end marker or a
// handle that points nowhere.
const unsigned char* Record(const Engine::TokenList& list, std::uint16_t token, std::size_t size) {
  // A token handle is a byte offset into the list buffer, and the whole record must lie inside the
  // buffer. A handle 10 bytes before the end fails the 16-byte check.
  if (list.buffer == nullptr || token == kNoToken || token + size > list.size) return nullptr;
  return list.buffer + token;
}

// A token import: the engine and the token's record, or the status to answer.
template <typename Body>
int WithToken(std::uint16_t engine, std::uint16_t token, Body&& body) {
  return Guard([&] {
    Engine* e = EngineFor(engine);
    if (e == nullptr) return int{status::kEngineError};
    // The end marker is answered with kEndOfTokens before any bounds check.
    if (token == kNoToken) return int{status::kEndOfTokens};
    const unsigned char* record = Record(e->tokens(), token, kTokenRecordSize);
    if (record == nullptr) return int{status::kEngineError};
    return body(*e, record);
  });
}

}  // namespace
}  // namespace zev::eflnl26w

using namespace zev::eflnl26w;

EFL_EXPORT int EFLNL26W_1(unsigned char* request) {
  // Without a block there is nowhere to write the status, so only the return value carries it.
  if (request == nullptr) return status::kEngineError;
  int result = Guard([&]() -> int {
    auto function = static_cast<Function>(Get<std::uint16_t>(request, pos::kFunction));
    std::uint16_t handle = Get<std::uint16_t>(request, pos::kEngineHandle);
    // Start is handled before the engine lookup because the block holds no handle yet. The new
    // handle is written back into the block.
    if (function == Function::kStart) {
      std::uint16_t started = StartEngine();
      if (started == 0) return status::kNoMemory;
      Set<std::uint16_t>(request, pos::kEngineHandle, started);
      return status::kDone;
    }
    Engine* engine = EngineFor(handle);
    if (engine == nullptr) return status::kEngineError;
    // The engine is destroyed here, and its pointer is not used again.
    if (function == Function::kEnd) {
      EndEngine(handle);
      return status::kDone;
    }
    return engine->Request(request);
  });
  // The result's low byte is stored as a 16-bit value on every path, including a caught exception.
  Set<std::uint16_t>(request, pos::kStatus, static_cast<std::uint8_t>(result));
  return result;
}

EFL_EXPORT int EFLNL26W_6(std::uint16_t engine, std::uint16_t token, int,
                          std::uint16_t* attribute) {
  return WithToken(engine, token, [&](Engine&, const unsigned char* record) -> int {
    if (attribute == nullptr) return status::kEngineError;
    // A token with no attributes has nothing to walk. Otherwise its first attribute starts right
    // after the 16-byte record, so token 32 gives attribute 48.
    if (record[14] == 0) return status::kEndOfTokens;
    *attribute = static_cast<std::uint16_t>(token + kTokenRecordSize);
    return status::kDone;
  });
}

// Attribute handles are offsets into the same buffer, checked against 4-byte entries. The second
// word of an entry links to the next attribute.
EFL_EXPORT int EFLNL26W_7(std::uint16_t engine, std::uint16_t attribute, int, std::uint16_t* next) {
  return Guard([&]() -> int {
    Engine* e = EngineFor(engine);
    const unsigned char* entry = e == nullptr ? nullptr : Record(e->tokens(), attribute, 4);
    if (entry == nullptr || next == nullptr) return status::kEngineError;
    std::uint16_t following = Get<std::uint16_t>(entry, 2);
    if (following == kNoToken) return status::kEndOfTokens;
    *next = following;
    return status::kDone;
  });
}

EFL_EXPORT int EFLNL26W_8(std::uint16_t engine, std::uint16_t token, std::uint16_t* next) {
  return WithToken(engine, token, [&](Engine&, const unsigned char* record) -> int {
    std::uint16_t following = Get<std::uint16_t>(record, 0);
    // The end of the list is answered before a null output pointer is checked.
    if (following == kNoToken) return status::kEndOfTokens;
    if (next == nullptr) return status::kEngineError;
    *next = following;
    return status::kDone;
  });
}

EFL_EXPORT int EFLNL26W_12(std::uint16_t engine, std::uint16_t attribute, std::uint16_t* code,
                           char* buffer) {
  return Guard([&]() -> int {
    Engine* e = EngineFor(engine);
    const unsigned char* entry = e == nullptr ? nullptr : Record(e->tokens(), attribute, 4);
    if (entry == nullptr || code == nullptr) return status::kEngineError;
    *code = Get<std::uint16_t>(entry, 0);
    // Attributes of this engine carry no text of their own.
    if (buffer != nullptr) buffer[0] = '\0';
    return status::kDone;
  });
}

EFL_EXPORT int EFLNL26W_13(std::uint16_t engine, std::uint16_t token, char* buffer,
                           std::uint32_t size, int) {
  return WithToken(engine, token, [&](Engine& e, const unsigned char* record) -> int {
    std::uint16_t type = Get<std::uint16_t>(record, 2);
    std::uint32_t length = Get<std::uint32_t>(record, 10);
    // The buffer needs room for the terminator too, so a 5-byte token needs a size of at least 6.
    // A null buffer is reported as full.
    if (buffer == nullptr || size <= length) return status::kOutputFull;
    // A normalised token carries its own text after its attribute entries. Any other token points
    // into the text that was tokenised, at the token's offset.
    const char* text =
        (type & token_type::kNormalised) != 0
            ? reinterpret_cast<const char*>(record + kTokenRecordSize + 4 * record[14])
            : e.tokens().text + Get<std::uint32_t>(record, 6);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return status::kDone;
  });
}

// The pointer always goes into the tokenised text, even for a normalised token. The matching
// length comes from EFLNL26W_16.
EFL_EXPORT int EFLNL26W_14(std::uint16_t engine, std::uint16_t token, const char** text) {
  return WithToken(engine, token, [&](Engine& e, const unsigned char* record) -> int {
    if (text == nullptr) return status::kEngineError;
    *text = e.tokens().text + Get<std::uint32_t>(record, 6);
    return status::kDone;
  });
}

EFL_EXPORT int EFLNL26W_15(std::uint16_t engine, std::uint16_t token, std::uint16_t* type) {
  return WithToken(engine, token, [&](Engine&, const unsigned char* record) -> int {
    if (type == nullptr) return status::kEngineError;
    *type = Get<std::uint16_t>(record, 2);
    return status::kDone;
  });
}

EFL_EXPORT int EFLNL26W_16(std::uint16_t engine, std::uint16_t token, int, std::uint32_t* length) {
  return WithToken(engine, token, [&](Engine&, const unsigned char* record) -> int {
    if (length == nullptr) return status::kEngineError;
    *length = Get<std::uint32_t>(record, 10);
    return status::kDone;
  });
}

EFL_EXPORT int EFLNL26W_17(std::uint16_t engine, std::uint16_t token, std::uint16_t* tokenClass) {
  return WithToken(engine, token, [&](Engine&, const unsigned char* record) -> int {
    if (tokenClass == nullptr) return status::kEngineError;
    *tokenClass = Get<std::uint16_t>(record, 4);
    return status::kDone;
  });
}

// The pointer refers to the engine's own string. It stays usable only until the search path is set
// again or the engine ends.
EFL_EXPORT int EFLNL26W_21(std::uint16_t engine, const char** path) {
  return Guard([&]() -> int {
    Engine* e = EngineFor(engine);
    if (e == nullptr || path == nullptr) return status::kEngineError;
    *path = e->searchPath().c_str();
    return status::kDone;
  });
}

EFL_EXPORT int EFLNL26W_22(std::uint16_t engine, std::uint16_t codePage,
                           const std::uint16_t* table) {
  return Guard([&]() -> int {
    Engine* e = EngineFor(engine);
    if (e == nullptr || table == nullptr) return status::kEngineError;
    std::array<std::uint16_t, 256> copy{};
    // The caller's table is copied, so it need not outlive the call. Setting it also drops any
    // page already built for that number.
    std::memcpy(copy.data(), table, kCodePageTableSize);
    e->SetCodePageTable(codePage, copy);
    return status::kDone;
  });
}

EFL_EXPORT int EFLNL26W_25(std::uint16_t engine, const char* path) {
  return Guard([&]() -> int {
    Engine* e = EngineFor(engine);
    if (e == nullptr || path == nullptr) return status::kEngineError;
    e->SetSearchPath(path);
    return status::kDone;
  });
}

// Not an ordinal of the protocol: why the engine's last request failed, for
// tools and tests that want more than the status character.
EFL_EXPORT const char* EFLNL26W_LastError(std::uint16_t engine) {
  // This runs outside Guard and answers an empty string for an unknown handle. The pointer lasts
  // until the engine's error changes or the engine ends.
  Engine* e = EngineFor(engine);
  return e == nullptr ? "" : e->lastError().c_str();
}
