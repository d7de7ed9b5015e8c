/*
 * Drives the speller engine library from tests through one fixed-size request block. The
 * constructor loads the library, imports the numbered request entry and starts an engine to obtain
 * its handle. Each request then begins with Prepare, which zeroes the block and fills in the
 * handle, function, code page, output buffer and dictionaries, and Call sends it. The block holds
 * raw pointers into output_, input_, word_ and descriptor_, so these must stay as they are until
 * Call returns.
 */
#include "engine_client.h"

#include <gtest/gtest.h>

namespace zev::test {

using namespace eflnl26w;

EngineClient::EngineClient() : lib_("eflnl26w") {
  request_ = Import<EflRequestFn>(1);
  block_.fill(0);
  Set<std::uint16_t>(block_.data(), pos::kFunction, static_cast<std::uint16_t>(Function::kStart));
  // A throw here skips the destructor, so no end request is sent for an engine that never started.
  if (request_(block_.data()) != status::kDone) throw std::runtime_error("engine does not start");
  handle_ = Get<std::uint16_t>(block_.data(), pos::kEngineHandle);
}

EngineClient::~EngineClient() {
  Prepare(Function::kEnd);
  request_(block_.data());
}

// The entry is looked up by name on each call.
std::string EngineClient::LastError() const {
  auto lastError = lib_.Entry<const char* (*)(std::uint16_t)>("EFLNL26W_LastError");
  return lastError(handle_);
}

void EngineClient::Prepare(Function function, std::uint8_t first, std::uint8_t second,
                           std::uint32_t outputSize) {
  block_.fill(0);
  // output_ is reallocated on every Prepare. Data read through output() belongs only to the latest
  // call.
  output_.assign(outputSize, 0);
  unsigned char* b = block_.data();
  Set<std::uint16_t>(b, pos::kEngineHandle, handle_);
  Set<std::uint16_t>(b, pos::kFunction, static_cast<std::uint16_t>(function));
  Set<std::uint16_t>(b, pos::kCodePage, codePage);
  Set<unsigned char*>(b, pos::kOutput, output_.data());
  Set<std::uint32_t>(b, pos::kOutputSize, outputSize);
  b[pos::kFirstDictionary] = first;
  b[pos::kSecondDictionary] = second;
  // The dictionary count is 2 only when a second dictionary id is non-zero.
  Set<std::uint16_t>(b, pos::kDictionaryCount, second != 0 ? 2 : 1);
}

char EngineClient::Call() {
  char result = static_cast<char>(request_(block_.data()));
  // The engine reports its status both as the return value and in the block's status field; each
  // call checks that the two agree.
  EXPECT_EQ(Get<std::uint16_t>(block_.data(), pos::kStatus), static_cast<unsigned char>(result));
  return result;
}

std::uint8_t EngineClient::Open(const std::string& nameOrPath, bool byPath, char* status,
                                std::uint16_t value, std::uint16_t saveOption) {
  Prepare(byPath ? Function::kOpenByPath : Function::kOpenByName);
  input_ = nameOrPath;
  Set<const char*>(block_.data(), pos::kInput, input_.c_str());
  Set<std::uint16_t>(block_.data(), pos::kValue, value);
  Set<std::uint16_t>(block_.data(), pos::kSaveOption, saveOption);
  char result = Call();
  if (status != nullptr) *status = result;
  // The new dictionary id is the first output byte. On any status other than done, the method
  // returns 0 and the status goes only to `status`.
  return result == status::kDone ? output_[0] : 0;
}

char EngineClient::Word(Function function, const std::string& word, std::uint8_t first,
                        std::uint8_t second, char* wordStatus) {
  Prepare(function, first, second);
  word_ = word;
  // The descriptor points into the member word_, so the word outlives the call. The word's own
  // status comes back in descriptor_.status.
  descriptor_ =
      WordDescriptor{word_.data(), nullptr, static_cast<std::uint16_t>(word_.size()), 0, {}};
  Set<WordDescriptor*>(block_.data(), pos::kDescriptor, &descriptor_);
  char result = Call();
  if (wordStatus != nullptr) *wordStatus = static_cast<char>(descriptor_.status);
  return result;
}

char EngineClient::Save(std::uint8_t id, const char* path) {
  Prepare(Function::kSave, id);
  Set<const char*>(block_.data(), pos::kInput, path);
  return Call();
}

// The first request has the continue flag 0 and later ones have it 1. Each answer carries a count
// of length-prefixed words in output_. The loop stops on done or on any status other than
// more-data; an error is not reported beyond the words already gathered.
std::vector<std::string> EngineClient::List(std::uint8_t id, std::uint32_t outputSize, int* parts) {
  std::vector<std::string> words;
  int calls = 0;
  std::uint16_t continued = 0;
  for (;;) {
    Prepare(Function::kList, id, 0, outputSize);
    Set<std::uint16_t>(block_.data(), pos::kContinue, continued);
    char result = Call();
    ++calls;
    if (result != status::kDone && result != status::kMoreData) break;
    AnswerReader reader(output_);
    for (int i = Get<std::uint16_t>(block_.data(), pos::kEntryCount); i > 0; --i)
      words.push_back(reader.Prefixed());
    // The block's more-data byte must be 1 exactly when the status says more data follows.
    EXPECT_EQ(block_[pos::kMoreData], result == status::kMoreData ? 1 : 0);
    if (result == status::kDone) break;
    continued = 1;
  }
  if (parts != nullptr) *parts = calls;
  return words;
}

}  // namespace zev::test
