// One started engine (an engine handle): its search path, its open
// dictionaries by id, the code pages it converts, and what a listing or a
// token list in progress needs to go on.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "code_page_codec.h"
#include "dictionary.h"
#include "tokenizer.h"
#include "zev/eflnl26w/request_block.h"

namespace zev::eflnl26w {

// Everything the engine needs to work in one code page.
struct CodePage {
  explicit CodePage(const platform::CodePageTable& t) : table(t), codec(table), tokenizer(table) {}
  platform::CodePageTable table;
  CodePageCodec codec;
  Tokenizer tokenizer;
};

class Engine {
 public:
  Engine();

  // Carries out one request; the status also lands at position 136.
  char Request(unsigned char* block);

  const std::string& searchPath() const { return searchPath_; }
  void SetSearchPath(std::string path) { searchPath_ = std::move(path); }
  // A code page the engine does not know, given as the UCS-2 value of each byte.
  void SetCodePageTable(int codePage, const std::array<std::uint16_t, 256>& table);

  // The token list of the last tokenising request.
  struct TokenList {
    unsigned char* buffer = nullptr;
    std::uint32_t size = 0;
    const char* text = nullptr;
    std::size_t resume = 0;  // where the next part of the text starts
  };
  const TokenList& tokens() const { return tokens_; }

  // Why the last request failed, for diagnostics.
  const std::string& lastError() const { return lastError_; }

  // The code pages the engine knows without a table from the caller.
  static bool KnowsCodePage(int codePage);

 private:
  friend struct Requests;
  const CodePage* CodePageFor(int codePage);
  Dictionary* DictionaryAt(std::uint8_t id) const {
    return id == 0 ? nullptr : dictionaries_[id].get();
  }
  char Fail(std::string cause) {
    lastError_ = std::move(cause);
    return status::kEngineError;
  }

  std::string searchPath_;
  std::array<std::unique_ptr<Dictionary>, 256> dictionaries_;  // by id; 0 is none
  std::map<int, std::array<std::uint16_t, 256>> givenTables_;
  std::map<int, std::unique_ptr<CodePage>> codePages_;
  int lastCodePage_ = -1;
  const CodePage* lastCodePageEntry_ = nullptr;
  TokenList tokens_;
  std::uint8_t listed_ = 0;     // the dictionary a listing in progress walks
  std::size_t listResume_ = 0;  // its next word
  std::string lastError_;
  std::string word_;  // the request's word in UTF-8
  std::string scratch_;
};

// Engines by handle. Handles start at 1; 0 is none.
std::uint16_t StartEngine();
void EndEngine(std::uint16_t handle);
Engine* EngineFor(std::uint16_t handle);

}  // namespace zev::eflnl26w
