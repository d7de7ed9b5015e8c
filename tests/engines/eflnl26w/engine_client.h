// Drives the speller engine through its exported C face, one request block
// per call, as the morphology module does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"
#include "zev/eflnl26w/request_block.h"

namespace zev::test {

class EngineClient {
 public:
  EngineClient();
  ~EngineClient();
  EngineClient(const EngineClient&) = delete;
  EngineClient& operator=(const EngineClient&) = delete;

  std::uint16_t handle() const { return handle_; }
  unsigned char* block() { return block_.data(); }
  const std::vector<unsigned char>& output() const { return output_; }
  template <typename Fn>
  Fn Import(int ordinal) const {
    return lib_.Entry<Fn>(("EFLNL26W_" + std::to_string(ordinal)).c_str());
  }
  std::string LastError() const;

  // A fresh block for a function: the engine handle, the code page, the
  // output buffer of `outputSize` bytes and the dictionaries given.
  void Prepare(eflnl26w::Function function, std::uint8_t first = 0, std::uint8_t second = 0,
               std::uint32_t outputSize = 40000);
  char Call();

  // Open by name (9) or by path (11); the id, or 0 with the status in `status`.
  std::uint8_t Open(const std::string& nameOrPath, bool byPath = false, char* status = nullptr,
                    std::uint16_t value = 0, std::uint16_t saveOption = 0);
  // A word request against one or two dictionaries; the request's status,
  // and the word's status in `wordStatus`.
  char Word(eflnl26w::Function function, const std::string& word, std::uint8_t first,
            std::uint8_t second = 0, char* wordStatus = nullptr);
  char Save(std::uint8_t id, const char* path = nullptr);
  // Every word of a listing, continued as long as the engine has more.
  std::vector<std::string> List(std::uint8_t id, std::uint32_t outputSize = 40000,
                                int* parts = nullptr);

  std::uint16_t codePage = 850;

 private:
  ExitLibrary lib_;
  EflRequestFn request_;
  std::array<unsigned char, eflnl26w::kRequestSize> block_{};
  std::vector<unsigned char> output_;
  eflnl26w::WordDescriptor descriptor_{};
  std::string word_;
  std::string input_;
  std::uint16_t handle_ = 0;
};

// Reads length-prefixed strings and counts from an answer.
class AnswerReader {
 public:
  explicit AnswerReader(const std::vector<unsigned char>& answer) : a_(answer) {}
  std::uint8_t Byte() { return a_.at(at_++); }
  std::uint16_t Word16() {
    std::uint16_t v = static_cast<std::uint16_t>(a_.at(at_) | a_.at(at_ + 1) << 8);
    at_ += 2;
    return v;
  }
  std::string Prefixed() {
    std::size_t n = Byte();
    std::string s(a_.begin() + static_cast<std::ptrdiff_t>(at_),
                  a_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return s;
  }
  void Skip(std::size_t n) { at_ += n; }
  std::size_t at() const { return at_; }

 private:
  const std::vector<unsigned char>& a_;
  std::size_t at_ = 0;
};

}  // namespace zev::test
