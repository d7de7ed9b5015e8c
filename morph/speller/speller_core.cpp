/*
 * Drives the speller engine through one request block and one output buffer, both held in the
 * module handle. Each operation first clears and fills the block (NewRequest and its variants).
 * Send then passes the block to import 1 and reads back the status, and the answer is parsed from
 * the shared output with the bounds-checked Reader. Start allocates the handle, binds the imports,
 * starts the engine, extends its search path, and opens the main and abbreviation dictionaries;
 * Terminate closes them and frees everything. Because every request reuses the same block and
 * buffer, an answer must be read before the next request is sent, and one handle serves one call
 * at a time.
 */
#include "speller_core.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine_imports.h"
#include "zev/morph/entry_points.h"
#include "zev/platform/code_page.h"
#include "zev/platform/code_page_table.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

namespace zev::speller {
namespace {

using namespace eflnl26w;

// First-token value that means the engine found no token in the text.
constexpr std::uint16_t kNoToken = 0xFFFF;
constexpr std::uint16_t kSaveOption = 1;
// Save modes sent with saves of the user and abbreviation dictionaries, and when a replacement
// dictionary is opened.
constexpr std::uint16_t kUserMode = 1;
constexpr std::uint16_t kAbbreviationMode = 3;

// ------------------------------------------------------------ the request

// A fresh request: the block cleared but for the engine handle, with the
// function, the code page and the output buffer.
void NewRequest(ModuleHandle& h, Function function) {
  unsigned char* b = h.request;
  // Start stores the engine handle in the block once kStart succeeds. Every later request needs
  // it, so it is saved across the clearing.
  auto engine = Get<std::uint16_t>(b, pos::kEngineHandle);
  std::memset(b, 0, kRequestSize);
  Set<std::uint16_t>(b, pos::kEngineHandle, engine);
  Set<std::uint16_t>(b, pos::kFunction, static_cast<std::uint16_t>(function));
  Set<std::uint16_t>(b, pos::kCodePage, h.codePage);
  Set<unsigned char*>(b, pos::kOutput, h.output);
  // Every request offers the whole 40000-byte output buffer; Reader relies on this size as its
  // bound.
  Set<std::uint32_t>(b, pos::kOutputSize, kOutputSize);
}

// A request about one dictionary: its id first, and the handle's value.
void DictionaryRequest(ModuleHandle& h, Function function, std::uint8_t id) {
  NewRequest(h, function);
  h.request[pos::kFirstDictionary] = id;
  Set<std::uint16_t>(h.request, pos::kDictionaryCount, 1);
  Set<std::uint16_t>(h.request, pos::kValue, h.value);
}

char Send(ModuleHandle& h) {
  h.imports->Request(h.request);
  // The 16-bit status field is narrowed to a char to match the status constants. The return value
  // of the import is not used.
  return static_cast<char>(Get<std::uint16_t>(h.request, pos::kStatus));
}

// A word request against the main dictionary, and the user dictionary once
// it is open. False for a word longer than a word descriptor holds.
bool WordRequest(ModuleHandle& h, Function function, const char* word) {
  std::size_t length = std::strlen(word);
  // The descriptor holds a 16-bit length, so a longer word is refused rather than truncated.
  if (length > 0xFFFF) return false;
  NewRequest(h, function);
  unsigned char* b = h.request;
  // The descriptor lives in the handle, so the address set below stays valid while the engine
  // reads it. The word itself must outlive the request.
  h.word = WordDescriptor{word, nullptr, static_cast<std::uint16_t>(length), 0, {}};
  Set<WordDescriptor*>(b, pos::kDescriptor, &h.word);
  Set<std::uint16_t>(b, pos::kReserved120, 1);
  b[pos::kWordRequest] = 1;
  b[pos::kFirstDictionary] = h.mainDictionary;
  // An open user dictionary is consulted as the second dictionary, so words added to it count as
  // known.
  if (h.userOpen != 0) {
    Set<std::uint16_t>(b, pos::kDictionaryCount, 2);
    b[pos::kSecondDictionary] = h.userDictionary;
  } else {
    Set<std::uint16_t>(b, pos::kDictionaryCount, 1);
  }
  return true;
}

std::uint16_t Count(const ModuleHandle& h) {
  return Get<std::uint16_t>(h.request, pos::kEntryCount);
}

// Reads an answer without passing the end of the output buffer.
class Reader {
 public:
  explicit Reader(const ModuleHandle& h) : p_(h.output) {}
  bool ok() const { return ok_; }
  std::size_t at() const { return at_; }
  std::uint8_t Byte() { return Fits(1) ? p_[at_++] : 0; }
  // Peek reads by absolute position; it neither moves the cursor nor marks a failure.
  std::uint8_t Peek(std::size_t at) const { return at < kOutputSize ? p_[at] : 0; }
  std::uint16_t Word16() {
    if (!Fits(2)) return 0;
    std::uint16_t v = Get<std::uint16_t>(p_, at_);
    at_ += 2;
    return v;
  }
  std::string Prefixed() {
    // A length byte, then that many bytes. For example, 03 'k' 'i' 'r' reads as "kir".
    std::size_t n = Byte();
    if (!Fits(n)) return {};
    std::string s(reinterpret_cast<const char*>(p_ + at_), n);
    at_ += n;
    return s;
  }
  void Skip(std::size_t n) {
    if (Fits(n)) at_ += n;
  }

 private:
  bool Fits(std::size_t n) {
    // at_ never exceeds kOutputSize, so the subtraction cannot wrap. After the first failure ok_
    // stays false, and every later read returns 0 or an empty string, which ends the callers'
    // loops.
    if (ok_ && n <= kOutputSize - at_) return true;
    ok_ = false;
    return false;
  }
  const unsigned char* p_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// ------------------------------------------------------------ dictionaries

std::string DictionaryPath(const ModuleHandle& h, const std::string& name) {
  return std::string(h.path) + "/" + name;
}

// Opens a dictionary by name, and when the engine finds no file by that
// name, by its path in the dictionary directory.
char OpenDictionary(ModuleHandle& h, const std::string& name, std::uint8_t& id) {
  DictionaryRequest(h, Function::kOpenByName, 0);
  Set<const char*>(h.request, pos::kInput, name.c_str());
  char status = Send(h);
  // Only a "no file" answer leads to the second attempt, by path; any other failure is returned as
  // it is.
  if (status == status::kNoFile) {
    std::string path = DictionaryPath(h, name);
    DictionaryRequest(h, Function::kOpenByPath, 0);
    Set<const char*>(h.request, pos::kInput, path.c_str());
    status = Send(h);
  }
  // The engine answers an open with the dictionary's id in the first byte of the output.
  if (status == status::kDone) id = h.output[0];
  return status;
}

char CloseDictionary(ModuleHandle& h, std::uint8_t id) {
  DictionaryRequest(h, Function::kClose, id);
  return Send(h);
}

// Saves a dictionary to its file. When the engine wants it written out anew,
// it goes to a new file in the dictionary directory, named after it with the
// extension "$$$", which then takes the place of the old file in one step.
char SaveDictionary(ModuleHandle& h, std::uint8_t id, std::uint16_t mode, const std::string& name) {
  auto save = [&](const char* path) {
    DictionaryRequest(h, Function::kSave, id);
    Set<std::uint16_t>(h.request, pos::kSaveOption, kSaveOption);
    Set<std::uint16_t>(h.request, pos::kSaveMode, mode);
    Set<const char*>(h.request, pos::kInput, path);
    return Send(h);
  };
  // The first save has no path and writes the dictionary in place. Only a kReorganise answer leads
  // to the rewrite into a new file.
  char status = save(nullptr);
  if (status != status::kReorganise) return status;
  // For example, "OMA.DIC" becomes "OMA.$$$". A name without a dot keeps its whole text before
  // ".$$$".
  std::string stem = name.substr(0, name.find_last_of('.')) + ".$$$";
  std::optional<platform::TempFile> fresh = platform::TempFile::Create(stem, h.path);
  if (!fresh) return status::kEngineError;
  status = save(fresh->path().c_str());
  if (status != status::kDone) return status;
  if (!platform::ReplaceFile(fresh->path(), DictionaryPath(h, name))) return status::kEngineError;
  // Keep is reached only after the new file has taken the old one's place; every earlier return
  // leaves `fresh` to its own cleanup.
  fresh->Keep();
  return status::kDone;
}

// The answer of adding a word and saving.
std::uint16_t AddingCode(char status) {
  switch (status) {
    case status::kDone:
      return MORPH_OK;
    case status::kNotFound:
      return MORPH_WORD_NOT_ADDED;
    case status::kNoMemory:
      return MORPH_NO_MEMORY;
    case status::kDictionaryFull:
      return MORPH_DICTIONARY_FULL;
    default:
      return MORPH_ENGINE_ERROR;
  }
}

// Adds a word to one dictionary.
char AddWord(ModuleHandle& h, std::uint8_t id, const char* word, void* workArea) {
  // A word too long for a descriptor reports kNotFound, which AddingCode turns into
  // MORPH_WORD_NOT_ADDED.
  if (!WordRequest(h, Function::kAddWord, word)) return status::kNotFound;
  h.word.workArea = workArea;
  // WordRequest may have added the user dictionary as a second target. These lines narrow the
  // request to the single dictionary `id`.
  h.request[pos::kFirstDictionary] = id;
  h.request[pos::kSecondDictionary] = 0;
  Set<std::uint16_t>(h.request, pos::kDictionaryCount, 1);
  Set<std::uint16_t>(h.request, pos::kAddWord, 1);
  Set<std::uint16_t>(h.request, pos::kValue, h.value);
  return Send(h);
}

// Adds a word to one dictionary and saves it.
char AddAndSave(ModuleHandle& h, std::uint8_t id, std::uint16_t mode, const std::string& name,
                const char* word, void* workArea) {
  char status = AddWord(h, id, word, workArea);
  // The dictionary is saved only after the word went in; a failed add leaves the file untouched.
  if (status != status::kDone) return status;
  return SaveDictionary(h, id, mode, name);
}

// ------------------------------------------------------------ the engine

void FreeHandle(ModuleHandle* h) {
  if (h == nullptr) return;
  // Start can call this on a half-built handle. calloc left every pointer null, and freeing or
  // deleting null does nothing.
  std::free(h->request);
  std::free(h->output);
  delete h->imports;
  std::free(h);
}

void EndEngine(ModuleHandle& h) {
  NewRequest(h, Function::kEnd);
  // The status of kEnd is ignored; the handle is freed whatever the engine answers.
  Send(h);
}

const std::array<std::uint16_t, 256>* ModuleTable(int codePage) {
  // The module's tables for the code pages the engine has none for.
  static const auto make = [](int cp) {
    const platform::CodePageTable* table = platform::CodePageTable::ForCodePage(cp);
    return table == nullptr ? std::array<std::uint16_t, 256>{} : table->Ucs2();
  };
  static const std::array<std::uint16_t, 256> k737 = make(737);
  static const std::array<std::uint16_t, 256> k857 = make(857);
  // A table whose entry 0x80 is zero counts as absent. Any code page other than 737 and 857 has no
  // module table.
  if (codePage == 737) return k737[0x80] != 0 ? &k737 : nullptr;
  if (codePage == 857) return k857[0x80] != 0 ? &k857 : nullptr;
  return nullptr;
}

bool CopyName(char (&field)[kNameSize], const std::string& name) {
  // One byte is kept for the terminator, so at most 1023 characters fit.
  if (name.size() >= kNameSize) return false;
  std::memcpy(field, name.c_str(), name.size() + 1);
  return true;
}

// The word in lower case in the handle's copy; false when that changes
// nothing or the word does not fit.
bool LowerCase(ModuleHandle& h, const char* word) {
  std::size_t length = std::strlen(word);
  if (length >= kNameSize) return false;
  const platform::CodePageTable* table = platform::CodePageTable::ForCodePage(h.codePage);
  platform::LeadByteTable leads = platform::LeadBytesOf(h.codePage);
  for (std::size_t i = 0; i < length; ++i) {
    auto byte = static_cast<unsigned char>(word[i]);
    // A double-byte pair is copied unchanged. A lead byte in the last position has no partner and
    // is treated as a single byte.
    if (leads(byte) && i + 1 < length) {
      h.lowerCase[i] = word[i];
      h.lowerCase[i + 1] = word[i + 1];
      ++i;
      continue;
    }
    unsigned char lower =
        table != nullptr
            ? table->Lower(byte)
            : static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
    h.lowerCase[i] = static_cast<char>(lower);
  }
  h.lowerCase[length] = '\0';
  // For example, "Turku" gives "turku" and true, while "turku" gives false, so Analyse does not
  // ask a second time.
  return std::strcmp(h.lowerCase, word) != 0;
}

// The analysis request, asked again in lower case when the word as written
// is not found.
char Analyse(ModuleHandle& h, const char* word) {
  auto ask = [&](const char* w) {
    // A word that is too long is answered locally with kTooLong, without a request to the engine.
    if (!WordRequest(h, Function::kAnalyse, w)) return status::kTooLong;
    // The four option bytes from kAnalysisOptions are all set to 1 for both attempts.
    std::memset(h.request + pos::kAnalysisOptions, 1, 4);
    return Send(h);
  };
  char status = ask(word);
  // The lower-case retry happens only for these three statuses, and only when lowering changed the
  // word.
  if ((status == status::kBadCharacters || status == status::kNotFound ||
       status == status::kTooLong) &&
      LowerCase(h, word))
    status = ask(h.lowerCase);
  return status;
}

// The code of a proposals or parts answer: "%" and `alsoNotFound` are 7008.
std::uint16_t ListCode(char status, char alsoNotFound) {
  if (status == status::kDone) return MORPH_OK;
  // `alsoNotFound` lets each caller treat one further status as "not found": kTooLong for
  // proposals, kNotCompound for parts.
  if (status == status::kNotFound || status == alsoNotFound) return MORPH_WORD_NOT_FOUND;
  return status == status::kOutputFull ? MORPH_NO_MEMORY : MORPH_ENGINE_ERROR;
}

std::uint16_t AnalysisCode(char status) {
  switch (status) {
    case status::kDone:
      return MORPH_OK;
    case status::kNotFound:
    case status::kTooLong:
    case status::kBadCharacters:
      return MORPH_WORD_NOT_FOUND;
    case status::kNoMemory:
    case status::kOutputFull:
      return MORPH_NO_MEMORY;
    default:
      return MORPH_ENGINE_ERROR;
  }
}

// Walks the analyses of an answer; `stringCountAt` is the byte of the
// header that gives the number of strings.
template <typename Visit>
bool WalkAnalyses(const ModuleHandle& h, std::size_t stringCountAt, Visit&& visit) {
  // Answer layout: a prefixed string (skipped), a count byte, and then for each analysis a fixed
  // header, its strings, a count byte and that many 4-byte items (skipped).
  Reader r(h);
  r.Prefixed();
  for (int analyses = r.Byte(); analyses > 0 && r.ok(); --analyses) {
    std::size_t header = r.at();
    r.Skip(kAnalysisHeaderSize);
    // Header fields are read by their absolute positions, after the cursor has already moved past
    // the header.
    std::uint8_t partOfSpeech = r.Peek(header + analysis::kPartOfSpeech);
    std::vector<std::string> strings;
    for (int n = r.Peek(header + stringCountAt); n > 0 && r.ok(); --n)
      strings.push_back(r.Prefixed());
    r.Skip(4 * static_cast<std::size_t>(r.Byte()));
    // An analysis is visited only when it was read completely within bounds. Analyses visited
    // before an overrun have already been acted on when false is returned.
    if (r.ok()) visit(partOfSpeech, strings);
  }
  return r.ok();
}

}  // namespace

// ------------------------------------------------------------ helpers

std::string AbbreviationNameOf(const std::string& dictionaryName) {
  std::size_t dot = dictionaryName.find_last_of('.');
  std::size_t separator = dictionaryName.find_last_of("/\\");
  // A dot before the last separator belongs to a directory, so it is kept. For example, "FI.DIC"
  // gives "FI.ABR", "a.b/FI" gives "a.b/FI.ABR", and "FI" gives "FI.ABR".
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
    return dictionaryName + ".ABR";
  return dictionaryName.substr(0, dot) + ".ABR";
}

std::uint16_t ChooseCodePage(int oemCodePage, std::uint16_t argument) {
  // The argument wins under a double-byte OEM code page, and under OEM 737 unless the argument is
  // 869. In every other case the OEM page wins; for example, OEM 850 with argument 437 gives 850.
  if (platform::IsDoubleByteCodePage(oemCodePage)) return argument;
  if (oemCodePage == 737 && argument != 869) return argument;
  return static_cast<std::uint16_t>(oemCodePage);
}

std::string TokenizerCopy(const char* text) {
  std::string copy(text);
  for (char& c : copy)
    if (c == '\n') c = ' ';
  for (std::size_t i = 0; i + 1 < copy.size(); ++i)
    if (copy[i] == '-' && copy[i + 1] == ' ' && (i == 0 || copy[i - 1] == ' ')) copy[i] = 'x';
  return copy;
}

std::uint32_t FlagsOfAttribute(std::uint16_t code) {
  struct Range {
    std::uint16_t first, last;
  };
  static constexpr Range kNumbers[] = {{12301, 12304}, {12310, 12312}, {12315, 12321},
                                       {12323, 12327}, {12329, 12334}, {12338, 12340},
                                       {12342, 12346}, {16445, 16445}};
  // The first matching rule wins, and a code that matches none gives no flag. For example, 12311
  // falls in 12310–12312 and gives 0x02.
  if (code == 12290) return 0x08;
  if (code == 12295 || code == 12322) return 0x01;
  if (code == 8193) return 0x04;
  for (const Range& r : kNumbers)
    if (code >= r.first && code <= r.last) return 0x02;
  return 0;
}

std::uint32_t PartOfSpeechBit(std::uint8_t code) {
  static constexpr std::uint32_t kBits[] = {2, 4, 16, 32, 64, 128, 256, 512};
  // Codes 0 to 7 select a bit (3 gives 32), and any higher code gives 1.
  return code < 8 ? kBits[code] : 1;
}

// ------------------------------------------------------------ start and end

std::uint16_t Start(ModuleHandle** out, const char* dictionaryName, std::uint16_t codePage,
                    std::uint16_t value, const std::string& hostDirectory,
                    const std::string& dictionaryDirectory) {
  *out = nullptr;
  // The block is zero-filled, so FreeHandle can release it at any stage below.
  auto* h = static_cast<ModuleHandle*>(std::calloc(1, sizeof(ModuleHandle)));
  if (h == nullptr) return MORPH_NO_MEMORY;
  // `owned` frees the handle on every early return. Only full success releases it to the caller.
  std::unique_ptr<ModuleHandle, void (*)(ModuleHandle*)> owned(h, FreeHandle);
  h->request = static_cast<unsigned char*>(std::calloc(1, kRequestSize));
  h->output = static_cast<unsigned char*>(std::calloc(1, kOutputSize));
  if (h->request == nullptr || h->output == nullptr) return MORPH_NO_MEMORY;
  std::string name = dictionaryName == nullptr ? "" : dictionaryName;
  // An empty name, a name or abbreviation name too long for its field, or a directory too long for
  // `path` all fail before the engine is touched.
  if (name.empty() || !CopyName(h->dictionaryName, name) ||
      !CopyName(h->abbreviationName, AbbreviationNameOf(name)) ||
      dictionaryDirectory.size() >= kPathSize)
    return MORPH_DICTIONARY_NOT_OPEN;
  std::memcpy(h->path, dictionaryDirectory.c_str(), dictionaryDirectory.size() + 1);
  h->codePage = ChooseCodePage(platform::OemCodePage(), codePage);
  h->value = value;

  std::string error;
  std::unique_ptr<EngineImports> imports = EngineImports::Bind(error);
  if (!imports) return MORPH_ENGINE_NOT_STARTED;
  // From here on the handle owns the imports, and FreeHandle deletes them.
  h->imports = imports.release();
  NewRequest(*h, Function::kStart);
  if (Send(*h) != status::kDone) return MORPH_ENGINE_NOT_STARTED;
  // kStart left the engine handle in the block; NewRequest keeps it there for every later request.
  std::uint16_t engine = Get<std::uint16_t>(h->request, pos::kEngineHandle);

  // From here on a failure ends the engine too.
  std::uint16_t code = [&]() -> std::uint16_t {
    const char* current = nullptr;
    if (h->imports->At<EflGetSearchPathFn>(21)(engine, &current) != status::kDone)
      return MORPH_ENGINE_NOT_STARTED;
    std::string path = current == nullptr ? "" : current;
    // The host and dictionary directories are appended to the engine's own search path, separated
    // by ';'. For example, "a" becomes "a;host;dict".
    if (!path.empty() && path.back() != ';') path += ';';
    path += hostDirectory + ";" + dictionaryDirectory;
    if (h->imports->At<EflSetSearchPathFn>(25)(engine, path.c_str()) != status::kDone)
      return MORPH_ENGINE_NOT_STARTED;

    auto openMain = [&] {
      DictionaryRequest(*h, Function::kOpenByName, 0);
      Set<const char*>(h->request, pos::kInput, h->dictionaryName);
      return Send(*h);
    };
    char status = openMain();
    // When the engine lacks a table for the chosen code page, the module's table is supplied
    // through import 22. Without one, INIT's own code page argument replaces the chosen page.
    // Either way the open is tried once more.
    if (status == status::kNeedsTable) {
      if (const auto* table = ModuleTable(h->codePage)) {
        h->imports->At<EflCodePageTableFn>(22)(engine, h->codePage, table->data());
      } else {
        h->codePage = codePage;
      }
      status = openMain();
    }
    if (status != status::kDone) return MORPH_DICTIONARY_NOT_OPEN;
    h->mainDictionary = h->output[0];
    h->engineFlag = 1;

    std::uint8_t id = 0;
    // The abbreviation dictionary is required; if it fails to open, Start fails.
    if (OpenDictionary(*h, h->abbreviationName, id) != status::kDone)
      return MORPH_DICTIONARY_NOT_OPEN;
    h->abbreviationDictionary = id;
    h->abbreviationOpen = 1;
    return MORPH_OK;
  }();
  if (code != MORPH_OK) {
    // The engine is ended before `owned` frees the handle, so a failed start leaves no engine
    // running.
    EndEngine(*h);
    return code;
  }
  *out = owned.release();
  return MORPH_OK;
}

std::uint16_t Terminate(ModuleHandle* h) {
  if (h == nullptr) return MORPH_ENGINE_ERROR;
  // The handle is freed on every path out of here, whether or not the closes succeed.
  std::unique_ptr<ModuleHandle, void (*)(ModuleHandle*)> owned(h, FreeHandle);
  bool ok = true;
  // The closes stop at the first failure, but the engine is ended in every case.
  if (h->engineFlag != 0) ok = CloseDictionary(*h, h->mainDictionary) == status::kDone;
  if (ok && h->abbreviationOpen != 0)
    ok = CloseDictionary(*h, h->abbreviationDictionary) == status::kDone;
  if (ok && h->userOpen != 0) ok = CloseDictionary(*h, h->userDictionary) == status::kDone;
  EndEngine(*h);
  return ok ? MORPH_OK : MORPH_ENGINE_ERROR;
}

// ------------------------------------------------------------ word requests

std::uint16_t Verify(ModuleHandle& h, const char* word) {
  if (!WordRequest(h, Function::kVerify, word)) return MORPH_WORD_NOT_FOUND;
  h.request[pos::kOption211] = 1;
  // The result is judged from the status the engine writes into the word descriptor; the request's
  // own status is ignored.
  Send(h);
  return h.word.status == status::kDone ? MORPH_OK : MORPH_WORD_NOT_FOUND;
}

std::uint16_t SpellAid(ModuleHandle& h, const char* word, std::vector<Term>& terms) {
  if (!WordRequest(h, Function::kProposals, word)) return MORPH_WORD_NOT_FOUND;
  h.request[pos::kOption195] = 0;
  h.request[pos::kOption208] = 1;
  if (std::uint16_t code = ListCode(Send(h), status::kTooLong); code != MORPH_OK) return code;
  Reader r(h);
  r.Prefixed();
  // Layout: a prefixed string (skipped), then Count groups. Each group has 4 skipped bytes, a
  // count byte and that many prefixed proposals; empty proposals are dropped.
  for (int groups = Count(h); groups > 0 && r.ok(); --groups) {
    r.Skip(4);
    for (int n = r.Byte(); n > 0 && r.ok(); --n) {
      std::string proposal = r.Prefixed();
      if (!proposal.empty()) terms.push_back(Term{proposal});
    }
  }
  return r.ok() ? MORPH_OK : MORPH_ENGINE_ERROR;
}

std::uint16_t CompoundParts(ModuleHandle& h, const char* word, std::vector<Term>& terms) {
  if (!WordRequest(h, Function::kCompoundParts, word)) return MORPH_WORD_NOT_FOUND;
  h.request[pos::kOption198] = 1;
  if (std::uint16_t code = ListCode(Send(h), status::kNotCompound); code != MORPH_OK) return code;
  Reader r(h);
  // Here the group count is the answer's first 16 bits. Each group has 2 skipped bytes and a count
  // byte; each part has 3 skipped bytes and then its prefixed text.
  for (int groups = r.Word16(); groups > 0 && r.ok(); --groups) {
    r.Skip(2);
    for (int n = r.Byte(); n > 0 && r.ok(); --n) {
      r.Skip(3);
      terms.push_back(Term{r.Prefixed()});
    }
    // An empty term closes each group of parts.
    terms.push_back(Term{});
  }
  return r.ok() ? MORPH_OK : MORPH_ENGINE_ERROR;
}

std::uint16_t PartsOfSpeech(ModuleHandle& h, const char* word, std::uint32_t& bits) {
  bits = 0;
  std::uint16_t code = AnalysisCode(Analyse(h, word));
  if (code != MORPH_OK) return code;
  bool ok = WalkAnalyses(h, analysis::kStringCount, [&](std::uint8_t partOfSpeech, const auto&) {
    // The bits of all analyses are OR-ed together, so an ambiguous word reports every part of
    // speech it can have.
    bits |= PartOfSpeechBit(partOfSpeech);
  });
  return ok ? MORPH_OK : MORPH_ENGINE_ERROR;
}

std::uint16_t Lemmas(ModuleHandle& h, const char* word, std::vector<Term>& terms) {
  std::uint16_t code = AnalysisCode(Analyse(h, word));
  if (code != MORPH_OK) return code;
  bool ok = WalkAnalyses(
      h, analysis::kBaseFormCount, [&](std::uint8_t, const std::vector<std::string>& bases) {
        for (const std::string& base : bases) {
          // Base forms shared by several analyses are listed once, and empty ones are dropped.
          // With none left, the word counts as not found.
          bool known = std::any_of(terms.begin(), terms.end(),
                                   [&](const Term& t) { return t.text == base; });
          if (!known && !base.empty()) terms.push_back(Term{base});
        }
      });
  if (!ok) return MORPH_ENGINE_ERROR;
  return terms.empty() ? MORPH_WORD_NOT_FOUND : MORPH_OK;
}

// ------------------------------------------------------------ tokenising

std::uint16_t Tokenize(ModuleHandle& h, const char* text, std::uint16_t listType,
                       std::vector<Term>& terms) {
  std::string copy = TokenizerCopy(text);
  // Only reachable where size_t is wider than the descriptor's 32-bit length.
  if (copy.size() > 0xFFFFFFFFu) return MORPH_ENGINE_ERROR;
  TextDescriptor descriptor{copy.c_str(), static_cast<std::uint32_t>(copy.size())};
  // List types 2 and 4 carry offsets, and types 3 and 4 mark sentence ends.
  bool withOffsets = listType == 2 || listType == 4;
  std::uint16_t engine = Get<std::uint16_t>(h.request, pos::kEngineHandle);
  const EngineImports& im = *h.imports;
  std::vector<char> normalised;
  std::uint16_t continued = 0;
  for (;;) {
    NewRequest(h, Function::kTokenise);
    unsigned char* b = h.request;
    Set<TextDescriptor*>(b, pos::kDescriptor, &descriptor);
    b[pos::kFirstDictionary] = h.mainDictionary;
    Set<std::uint16_t>(b, pos::kDictionaryCount, 1);
    if (h.abbreviationOpen != 0) {
      Set<std::uint16_t>(b, pos::kWithAbbreviations, 1);
      b[pos::kAbbreviationDictionary] = h.abbreviationDictionary;
    }
    Set<std::uint32_t>(b, pos::kTokenStart, 0);
    b[pos::kWordRequest] = 0;
    // The first request starts the text with 0. Each later one continues with 1 for as long as the
    // engine reports more data.
    Set<std::uint16_t>(b, pos::kContinue, continued);
    char status = Send(h);
    bool more = status == status::kMoreData && b[pos::kMoreData] != 0;
    // Only two answers are valid: end of tokens, or more data with its flag byte set.
    if (status != status::kEndOfTokens && !more) return MORPH_ENGINE_ERROR;

    std::uint16_t token = Get<std::uint16_t>(b, pos::kFirstToken);
    // Tokens are walked through import 8 until it stops answering kDone. kNoToken means the text
    // held no token at all.
    for (int step = token == kNoToken ? status::kEndOfTokens : status::kDone; step == status::kDone;
         step = im.At<EflNextTokenFn>(8)(engine, token, &token)) {
      std::uint16_t type = 0;
      if (im.At<EflTokenTypeFn>(15)(engine, token, &type) != status::kDone)
        return MORPH_ENGINE_ERROR;
      std::uint32_t length = 0;
      if (im.At<EflTokenLengthFn>(16)(engine, token, 1, &length) != status::kDone)
        return MORPH_ENGINE_ERROR;
      const char* tokenText = nullptr;
      if (im.At<EflTokenTextFn>(14)(engine, token, &tokenText) != status::kDone)
        return MORPH_ENGINE_ERROR;
      // Token text points into `copy`, so its distance from the start of `copy` is the offset into
      // the host's text.
      std::size_t offset = static_cast<std::size_t>(tokenText - copy.c_str());
      if (offset > copy.size() || length > copy.size() - offset) return MORPH_ENGINE_ERROR;
      // Terms carry 16-bit lengths and offsets; a text beyond them cannot be
      // listed faithfully.
      if (length > 0xFFFF || (withOffsets && offset > 0xFFFF)) return MORPH_ENGINE_ERROR;

      if ((type & token_type::kNormalised) == 0) {
        std::uint16_t tokenClass = 0;
        if (im.At<EflTokenClassFn>(17)(engine, token, &tokenClass) != status::kDone)
          return MORPH_ENGINE_ERROR;
        // For list types 3 and 4, a sentence end gets a " " term with flag 0x10, placed before the
        // token's own term.
        if (tokenClass == static_cast<std::uint16_t>(TokenClass::kSentenceEnd) &&
            (listType == 3 || listType == 4))
          terms.push_back(Term{" ", withOffsets ? static_cast<std::uint32_t>(offset) : 0, 0x10});
      }
      std::uint32_t flags = 0;
      std::uint16_t attribute = 0;
      char code[8] = {};
      // Each attribute whose code can be read adds its flags. Attributes that cannot be read are
      // skipped.
      for (int s = im.At<EflFirstAttributeFn>(6)(engine, token, 0, &attribute); s == status::kDone;
           s = im.At<EflNextAttributeFn>(7)(engine, attribute, 0, &attribute)) {
        std::uint16_t value = 0;
        if (im.At<EflAttributeCodeFn>(12)(engine, attribute, &value, code) == status::kDone)
          flags |= FlagsOfAttribute(value);
      }
      Term term;
      if ((type & token_type::kNormalised) != 0 && !withOffsets) {
        // Three spare bytes are allowed beyond the length, and the text is then taken up to the
        // first zero byte.
        normalised.assign(length + 3, '\0');
        if (im.At<EflTokenCopyFn>(13)(engine, token, normalised.data(), length + 3, 1) !=
            status::kDone)
          return MORPH_ENGINE_ERROR;
        term.text.assign(normalised.data(), std::strlen(normalised.data()));
      } else {
        term.text.assign(tokenText, length);
      }
      // A one-byte token that TokenizerCopy made from a hyphen gets flag 0x01, the same bit
      // FlagsOfAttribute gives codes 12295 and 12322.
      if (length == 1 && copy[offset] == 'x' && text[offset] == '-') flags |= 0x01;
      term.offset = withOffsets ? static_cast<std::uint32_t>(offset) : 0;
      term.flags = flags;
      terms.push_back(std::move(term));
    }
    if (!more) return MORPH_OK;
    continued = 1;
  }
}

// ------------------------------------------------------------ adding words

std::uint16_t AddTerm(ModuleHandle& h, const char* word) {
  // Only an open user dictionary takes new terms. userChanged is set only when the add and the
  // save both succeed.
  if (h.userOpen == 0) return MORPH_ENGINE_ERROR;
  std::uint16_t code =
      AddingCode(AddAndSave(h, h.userDictionary, kUserMode, h.userDictionaryName, word, nullptr));
  if (code == MORPH_OK) h.userChanged = 1;
  return code;
}

std::uint16_t AddAbbreviation(ModuleHandle& h, const char* word) {
  if (h.abbreviationOpen == 0) return MORPH_ENGINE_ERROR;
  // The zeroed work area lives on the stack for the duration of the request, through the
  // descriptor.
  unsigned char workArea[32] = {};
  return AddingCode(AddAndSave(h, h.abbreviationDictionary, kAbbreviationMode, h.abbreviationName,
                               word, workArea));
}

std::uint16_t ActivateUserDictionary(ModuleHandle& h, const char* name) {
  std::string wanted = name == nullptr ? "" : name;
  // A name, not a path: it must not lead out of the dictionary directory.
  if (wanted.empty() || wanted.find_first_of("/\\") != std::string::npos || wanted == "." ||
      wanted == ".." || wanted.size() >= kNameSize)
    return MORPH_USER_DICTIONARY_NOT_OPEN;
  std::uint8_t id = 0;
  // The new dictionary is opened before the old one is dropped, so a failed open leaves the
  // previous user dictionary active.
  if (OpenDictionary(h, wanted, id) != status::kDone) return MORPH_USER_DICTIONARY_NOT_OPEN;
  // Another user dictionary open before gives way to this one.
  if (h.userOpen != 0 && h.userDictionary != id) CloseDictionary(h, h.userDictionary);
  CopyName(h.userDictionaryName, wanted);
  h.userDictionary = id;
  h.userOpen = 1;
  // A freshly activated dictionary counts as unchanged.
  h.userChanged = 0;
  return MORPH_OK;
}

// ------------------------------------------------------------ listing and rebuilding

std::uint16_t ListDictionary(ModuleHandle& h, std::uint16_t which, const std::string& listingPath,
                             std::vector<std::string>& words) {
  // `which` 1 lists the abbreviation dictionary; any other value lists the user dictionary.
  bool abbreviations = which == 1;
  if (abbreviations ? h.abbreviationOpen == 0 : h.userOpen == 0) return MORPH_ENGINE_ERROR;
  std::uint8_t id = abbreviations ? h.abbreviationDictionary : h.userDictionary;
  std::uint16_t continued = 0;
  for (;;) {
    DictionaryRequest(h, Function::kList, id);
    Set<std::uint16_t>(h.request, pos::kContinue, continued);
    char status = Send(h);
    if (status != status::kDone && status != status::kMoreData) return MORPH_ENGINE_ERROR;
    Reader r(h);
    // Each answer holds Count prefixed words. A kMoreData answer asks for the next part,
    // continuing with 1.
    for (int n = Count(h); n > 0 && r.ok(); --n) words.push_back(r.Prefixed());
    if (!r.ok()) return MORPH_ENGINE_ERROR;
    if (status == status::kDone) break;
    continued = 1;
  }
  // The listing file is written whole or not at all.
  std::optional<platform::ReplacementFile> listing = platform::ReplacementFile::For(listingPath);
  if (!listing) return MORPH_ENGINE_ERROR;
  {
    std::ofstream out(listing->path(), std::ios::binary | std::ios::trunc);
    // One word per line. The same words are left in `words` for the host's list.
    for (const std::string& word : words) out << word << '\n';
    out.flush();
    if (!out) return MORPH_ENGINE_ERROR;
  }
  return listing->Commit() ? MORPH_OK : MORPH_ENGINE_ERROR;
}

std::uint16_t BuildDictionary(ModuleHandle& h, std::uint16_t type,
                              const std::vector<std::string>* words) {
  // Type 1 rebuilds the abbreviation dictionary; any other type rebuilds the user dictionary.
  bool abbreviations = type == 1;
  std::int32_t& open = abbreviations ? h.abbreviationOpen : h.userOpen;
  std::uint8_t& id = abbreviations ? h.abbreviationDictionary : h.userDictionary;
  // The name is copied as a string, so the file can be found again after the dictionary is closed.
  std::string name = abbreviations ? h.abbreviationName : h.userDictionaryName;
  std::uint16_t mode = abbreviations ? kAbbreviationMode : kUserMode;
  if (words == nullptr && type != 1 && type != 2) return MORPH_ENGINE_ERROR;
  if (open == 0) return MORPH_ENGINE_ERROR;

  auto reopen = [&] {
    std::uint8_t again = 0;
    bool done = OpenDictionary(h, name, again) == status::kDone;
    open = done ? 1 : 0;
    id = done ? again : 0;
    return done;
  };
  // The dictionary is closed before the rebuild. From here on `open` tells whether it is open
  // again.
  if (CloseDictionary(h, id) != status::kDone) return MORPH_ENGINE_ERROR;
  open = 0;
  if (words == nullptr) {
    if (reopen()) return MORPH_OK;
    return abbreviations ? MORPH_DICTIONARY_NOT_OPEN : MORPH_USER_DICTIONARY_NOT_OPEN;
  }

  // A new dictionary under the file's own name, empty, filled with the words
  // and saved: its file is replaced only by a complete new one.
  std::string path = DictionaryPath(h, name);
  DictionaryRequest(h, Function::kOpenByPath, 0);
  Set<const char*>(h.request, pos::kInput, path.c_str());
  Set<std::uint16_t>(h.request, pos::kSaveOption, kSaveOption);
  Set<std::uint16_t>(h.request, pos::kSaveMode, mode);
  bool built = Send(h) == status::kDone;
  std::uint8_t fresh = built ? h.output[0] : 0;
  // The rebuild stops at the first word that fails to go in.
  for (std::size_t i = 0; built && i < words->size(); ++i)
    built = AddWord(h, fresh, (*words)[i].c_str(), nullptr) == status::kDone;
  if (built) built = SaveDictionary(h, fresh, mode, name) == status::kDone;
  if (built) {
    id = fresh;
    open = 1;
    if (!abbreviations) h.userChanged = 1;
    return MORPH_OK;
  }
  // On failure the half-built dictionary is closed and the old file reopened. The save replaces
  // that file only when complete, so the old file is still there to reopen. Whether the reopen
  // succeeds shows only in `open`.
  if (fresh != 0) CloseDictionary(h, fresh);
  reopen();
  return MORPH_ENGINE_ERROR;
}

}  // namespace zev::speller
