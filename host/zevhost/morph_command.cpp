// zevhost morph MODULE verify|lemma|spellaid|tokenize WORD... [options]
// Loads a morphology module by name, as the host's linguistic services do,
// and prints its answers.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "zev/morph/entry_points.h"
#include "zev/platform/code_page.h"
#include "zev/platform/code_page_table.h"
#include "zev/platform/library.h"
#include "zev/zevdll.h"

namespace zev::zevhost {

// Shown by help and on a wrong word count or request, and handed to ParseCommandLine.
const char* const kMorphUsage =
    "usage: zevhost morph MODULE verify|lemma|spellaid|tokenize WORD... [options]\n"
    "\n"
    "Loads a morphology module by name (zevmopoe, zevsuomi) as the host's linguistic\n"
    "services do, starts it and prints its answers: for each word whether it is\n"
    "known, its base forms or its spelling proposals (separated by commas);\n"
    "tokenize splits the words, taken together as one text, into terms with their\n"
    "flags. Words are read and printed in UTF-8 and handed to the module in the\n"
    "OEM code page.\n"
    "options: --dictionary NAME  the main dictionary (default en_US)\n"
    "         --code-page N      INIT's code page (default: the OEM code page)\n"
    "         --value N          INIT's fourth argument (default 0)\n"
    "         --user NAME        a user dictionary to take part (ACTADD)\n";

namespace {

// The list type asked of TOKENIZE, matching the flag-word layout read in RunMorphCommand.
constexpr std::uint16_t kFlaggedTerms = 3;

// The module and the lists it fills, released when the command ends.
class MorphSession {
 public:
  // The session owns the library; the library member is destroyed only after the destructor body
  // has run, so TERMINATE still has its code.
  explicit MorphSession(platform::Library module) : module_(std::move(module)) {}
  ~MorphSession() {
    // TERMINATE is called only when INIT set a handle, then the list the entries filled is passed
    // to UtlAlloc with size_.
    if (handle_ != nullptr) module_.Entry<MORPH_TERMINATE>("TERMINATE")(handle_);
    if (list_ != nullptr) UtlAlloc(&list_, size_, 0, ZEV_NOMSG);
  }
  // Not copyable: a copy would run TERMINATE and UtlAlloc a second time on the same handle and
  // list.
  MorphSession(const MorphSession&) = delete;
  MorphSession& operator=(const MorphSession&) = delete;

  template <typename Fn>
  Fn Entry(const char* name) const {
    return module_.Entry<Fn>(name);
  }
  // Public because the entry calls write the handle, list and size through pointers to these
  // fields.
  MORPHHANDLE handle_ = nullptr;
  void* list_ = nullptr;
  std::uint32_t size_ = 0;

 private:
  platform::Library module_;
};

// Between the terminal's UTF-8 and the module's code page.
class CodePageText {
 public:
  // With no table for the code page, text passes through unchanged in both directions.
  explicit CodePageText(int codePage) : table_(platform::CodePageTable::ForCodePage(codePage)) {}
  // Each UTF-8 character becomes one byte of the code page; invalid UTF-8 or a character the page
  // cannot hold returns false and leaves out partly filled.
  bool ToModule(const std::string& utf8, std::string& out) const {
    if (table_ == nullptr) {
      out = utf8;
      return true;
    }
    out.clear();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
      auto c = platform::NextUtf8(utf8, pos);
      auto byte = c ? table_->FromUnicode(*c) : std::nullopt;
      if (!byte) return false;
      out.push_back(static_cast<char>(*byte));
    }
    return true;
  }
  // Each byte is mapped to its Unicode character and appended as UTF-8.
  std::string FromModule(std::string_view bytes) const {
    if (table_ == nullptr) return std::string(bytes);
    std::string out;
    for (char b : bytes)
      platform::AppendUtf8(table_->ToUnicode(static_cast<unsigned char>(b)), out);
    return out;
  }

 private:
  const platform::CodePageTable* table_;
};

// Names of the set bits in table order, joined by commas: 0x12 gives "number,sentence-end"; bits
// not in the table are left out.
std::string FlagNames(std::uint32_t flags) {
  static const struct {
    std::uint32_t bit;
    const char* name;
  } kNames[] = {{0x01, "not-a-word"}, {0x02, "number"},       {0x04, "abbreviation"},
                {0x08, "capitals"},   {0x10, "sentence-end"}, {0x100, "capitalized"}};
  std::string names;
  for (const auto& n : kNames)
    if ((flags & n.bit) != 0) names += std::string(names.empty() ? "" : ",") + n.name;
  return names;
}

// The terms of a type 1 list, up to its empty term.
std::vector<std::string> Terms(const void* list) {
  std::vector<std::string> terms;
  // Terms are NUL-terminated strings back to back: "run\0ran\0\0" gives run and ran; a null list
  // gives none.
  for (const char* term = static_cast<const char*>(list); term != nullptr && *term != '\0';
       term += std::string_view(term).size() + 1)
    terms.emplace_back(term);
  return terms;
}

}  // namespace

int RunMorphCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  if (!ParseCommandLine(argc, argv, 2, {}, {"dictionary", "code-page", "value", "user"},
                        kMorphUsage, &args, &code))
    return code;
  // words[0] is the module, words[1] the request, and the rest are the words, at least one.
  const std::vector<std::string>& words = args.positional();
  const std::vector<std::string> requests = {"verify", "lemma", "spellaid", "tokenize"};
  if (words.size() < 3 || std::find(requests.begin(), requests.end(), words[1]) == requests.end()) {
    std::fputs(kMorphUsage, stderr);
    return kExitUsage;
  }
  const std::string& request = words[1];
  std::uint64_t codePage = 0, value = 0;
  // --code-page is checked from 1 to 65535 and --value from 0 to 65535; both are then narrowed to
  // 16 bits for INIT.
  if (!ParseNumber(args.Value("code-page", std::to_string(platform::OemCodePage())), 1, 65535,
                   &codePage) ||
      !ParseNumber(args.Value("value", "0"), 0, 65535, &value)) {
    Complain("--code-page takes a number from 1 to 65535, --value one from 0 to 65535");
    return kExitUsage;
  }

  std::string error;
  platform::Library library = platform::Library::Load(words[0], &error);
  if (!library) {
    Complain("cannot load the module " + words[0] + ": " + error);
    return kExitFailed;
  }
  MorphSession session(std::move(library));
  auto init = session.Entry<MORPH_INIT>("INIT");
  // TERMINATE is required as well, because the session's destructor calls it.
  if (init == nullptr || session.Entry<MORPH_TERMINATE>("TERMINATE") == nullptr) {
    Complain(words[0] + " is no morphology module (no INIT or TERMINATE)");
    return kExitFailed;
  }
  std::string dictionary = args.Value("dictionary", "en_US");
  // INIT fills the session's handle, which every later entry takes.
  std::uint16_t started =
      init(&session.handle_, dictionary.c_str(), static_cast<std::uint16_t>(codePage),
           static_cast<std::uint16_t>(value));
  if (started != MORPH_OK) {
    Complain(words[0] + " does not start with the dictionary " + dictionary + ": INIT answered " +
             std::to_string(started));
    return kExitFailed;
  }
  if (args.Has("user")) {
    auto actadd = session.Entry<MORPH_ACTADD>("ACTADD");
    // A module without ACTADD is treated as answering MORPH_NOT_SUPPORTED.
    std::uint16_t added = actadd == nullptr ? MORPH_NOT_SUPPORTED
                                            : actadd(session.handle_, args.Value("user").c_str());
    if (added != MORPH_OK) {
      Complain("the user dictionary " + args.Value("user") + " cannot be opened: ACTADD answered " +
               std::to_string(added));
      return kExitFailed;
    }
  }

  // Words are always converted with the OEM code page, whatever --code-page was given to INIT.
  CodePageText text(platform::OemCodePage());
  int result = 0;
  std::vector<std::string> operands(words.begin() + 2, words.end());
  // Tokenize joins the words with single spaces into one text: "a b" and "c" become "a b c".
  if (request == "tokenize") {
    std::string joined;
    for (const std::string& w : operands) joined += (joined.empty() ? "" : " ") + w;
    operands = {joined};
  }
  for (const std::string& word : operands) {
    std::string inModule;
    // A word that cannot be converted is reported and skipped; the later words still run.
    if (!text.ToModule(word, inModule)) {
      Complain("code page " + std::to_string(platform::OemCodePage()) + " cannot hold \"" + word +
               "\"");
      result = kExitFailed;
      continue;
    }
    std::uint16_t answer = 0;
    if (request == "verify") {
      auto verify = session.Entry<MORPH_VERIFY>("VERIFY");
      answer = verify == nullptr ? MORPH_NOT_SUPPORTED : verify(session.handle_, inModule.c_str());
      // Only OK and not-found are printed; any other answer is reported after the branch.
      if (answer == MORPH_OK || answer == MORPH_WORD_NOT_FOUND)
        std::printf("%s\t%s\n", word.c_str(), answer == MORPH_OK ? "known" : "unknown");
    } else if (request == "tokenize") {
      auto tokenize = session.Entry<MORPH_TOKENIZE>("TOKENIZE");
      answer = tokenize == nullptr ? MORPH_NOT_SUPPORTED
                                   : tokenize(session.handle_, inModule.c_str(), &session.size_,
                                              &session.list_, kFlaggedTerms);
      // A type 3 list: a 32-bit flag word and the term, until an empty term.
      const char* at = static_cast<const char*>(session.list_);
      // Each entry is a 32-bit flag word, then a NUL-terminated term; the step is 4 + term length
      // + 1 bytes.
      while (answer == MORPH_OK && at != nullptr) {
        std::uint32_t flags = 0;
        // memcpy reads the flag word whatever the byte alignment of the list.
        std::memcpy(&flags, at, sizeof flags);
        std::string_view term(at + sizeof flags);
        if (term.empty()) break;
        std::string names = FlagNames(flags);
        std::printf("%s\t0x%04x%s%s\n", text.FromModule(term).c_str(), flags,
                    names.empty() ? "" : " ", names.c_str());
        at += sizeof flags + term.size() + 1;
      }
    } else {
      // LEMMA and SPELLAID share one signature and both fill a type 1 list, the layout Terms
      // reads.
      auto entry = session.Entry<MORPH_WORDLIST>(request == "lemma" ? "LEMMA" : "SPELLAID");
      answer = entry == nullptr
                   ? MORPH_NOT_SUPPORTED
                   : entry(session.handle_, inModule.c_str(), &session.size_, &session.list_, 1);
      if (answer == MORPH_OK || answer == MORPH_WORD_NOT_FOUND) {
        std::string joined;
        if (answer == MORPH_OK)
          for (const std::string& term : Terms(session.list_))
            joined += (joined.empty() ? "" : ", ") + text.FromModule(term);
        // When no terms came back, a placeholder that names the request is printed instead.
        std::printf("%s\t%s\n", word.c_str(),
                    !joined.empty()      ? joined.c_str()
                    : request == "lemma" ? "(no base form)"
                                         : "(no proposals)");
      }
    }
    // Any other answer marks the command failed, but the remaining words are still handled.
    if (answer != MORPH_OK && answer != MORPH_WORD_NOT_FOUND) {
      Complain(words[0] + " answered " + std::to_string(answer) + " for \"" + word + "\"");
      result = kExitFailed;
    }
  }
  // 0 only when every word converted and got OK or not-found.
  return result;
}

}  // namespace zev::zevhost
