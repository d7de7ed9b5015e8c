// The requests of import 1, one function per function code.
#include <set>
#include <vector>

#include "answer_writer.h"
#include "dictionary_finder.h"
#include "engine.h"
#include "hunspell_dictionary.h"
#include "word_list.h"
#include "zev/platform/file_ops.h"

namespace zev::eflnl26w {

// Answers are length-prefixed: longer words cannot be answered.
inline constexpr std::size_t kMaxAnswerWord = 255;
// Token handles are 16-bit offsets into the output buffer.
inline constexpr std::uint32_t kMaxTokenBuffer = 0xFFFF;
// Marks the end of the token chain and of each attribute chain, and stands for "no token" in
// kFirstToken.
inline constexpr std::uint16_t kNoToken = 0xFFFF;
// The fixed part of a token record: bytes 0-1 hold the next record's offset, 2-3 the type, 4-5 the
// class, 6-9 and 10-13 the offset and length in the source, and 14 the attribute count. Attribute
// entries and the normalised text follow it.
inline constexpr std::size_t kTokenRecordSize = 16;

// Handles one request block for the engine. Engine::Request builds it per call; it reads the
// block's fields in place and leaves its results in the block, the output buffer and the engine's
// state (open dictionaries, listing and token resumption, last error).
struct Requests {
  Engine& e;
  unsigned char* b;

  std::uint16_t U16(std::size_t p) const { return Get<std::uint16_t>(b, p); }
  // Reads a pointer stored in the block at the machine's width, as the caller put it there.
  template <typename T>
  T* Pointer(std::size_t p) const {
    return Get<T*>(b, p);
  }
  // A fresh writer on each call, starting at the beginning of the output buffer and bounded by the
  // block's size field.
  AnswerWriter Output() const {
    return AnswerWriter(Pointer<unsigned char>(pos::kOutput),
                        Get<std::uint32_t>(b, pos::kOutputSize));
  }

  // Any other function code goes to e.Fail, with the code in the message.
  char Run() {
    switch (static_cast<Function>(U16(pos::kFunction))) {
      case Function::kVerify:
        return Verify();
      case Function::kProposals:
        return Proposals();
      case Function::kCompoundParts:
        return CompoundParts();
      case Function::kOpenByName:
        return OpenByName();
      case Function::kClose:
        return Close();
      case Function::kOpenByPath:
        return OpenByPath();
      case Function::kAddWord:
        return AddWord();
      case Function::kAnalyse:
        return Analyse();
      case Function::kList:
        return List();
      case Function::kSave:
        return Save();
      case Function::kTokenise:
        return Tokenise();
      default:
        return e.Fail("Unknown function code " + std::to_string(U16(pos::kFunction)));
    }
  }

  // The dictionaries a word request names: one, or two with the count 2.
  struct Participants {
    Dictionary* list[2] = {};
    std::size_t size = 0;
    Dictionary* operator[](std::size_t i) const { return list[i]; }
  };
  // A count of 0 or 1 means one dictionary and 2 or more means two. Every named id must be open;
  // otherwise false is returned with e.Fail's status in failure.
  bool ReadParticipants(Participants& out, char& failure) {
    std::uint16_t count = U16(pos::kDictionaryCount);
    std::uint8_t ids[2] = {b[pos::kFirstDictionary], b[pos::kSecondDictionary]};
    out.size = count >= 2 ? 2 : 1;
    for (std::size_t i = 0; i < out.size; ++i) {
      out.list[i] = e.DictionaryAt(ids[i]);
      if (out.list[i] == nullptr) {
        failure = e.Fail("No dictionary is open with the id " + std::to_string(ids[i]));
        return false;
      }
    }
    return true;
  }

  // The request's word, in the code page and in UTF-8 (e.word_).
  struct Word {
    WordDescriptor* descriptor = nullptr;
    std::string_view bytes;
    const CodePage* codePage = nullptr;
    Participants dictionaries;
  };
  // The word, in UTF-8 in e.word_, and the dictionaries that take part
  // (unless the request names its one dictionary otherwise). Fails with the
  // status to answer; 'W' when a byte stands for nothing.
  char ReadWord(Word& word, bool withDictionaries = true) {
    // Flags are cleared as soon as the descriptor is known, so a request that fails later never
    // leaves an earlier answer in them.
    word.descriptor = Pointer<WordDescriptor>(pos::kDescriptor);
    if (word.descriptor == nullptr ||
        (word.descriptor->word == nullptr && word.descriptor->length != 0))
      return e.Fail("The request carries no word");
    std::memset(word.descriptor->flags, 0, sizeof word.descriptor->flags);
    char failure;
    if (withDictionaries && !ReadParticipants(word.dictionaries, failure)) return failure;
    word.bytes = std::string_view(word.descriptor->word, word.descriptor->length);
    word.codePage = e.CodePageFor(U16(pos::kCodePage));
    if (word.codePage == nullptr) return status::kNeedsTable;
    // Conversion overwrites e.word_, the engine's shared UTF-8 buffer, so its value always belongs
    // to the latest request.
    if (!word.codePage->codec.ToUtf8(word.bytes, e.word_)) return status::kBadCharacters;
    return status::kDone;
  }

  // Once the word is read the request itself succeeds, even for 'W'. The verdict goes in the
  // descriptor's status: 'I' with flags[0] naming the accepting dictionary, '%' when none accepts,
  // or 'W' for bytes that cannot be converted.
  char Verify() {
    Word word;
    char read = ReadWord(word);
    if (read != status::kDone && read != status::kBadCharacters) return read;
    char result = read == status::kDone ? status::kNotFound : read;
    // Hunspell takes the empty string for a word; it is none.
    if (read == status::kDone && !word.bytes.empty()) {
      // The second dictionary is only asked when the first rejects the word.
      for (std::size_t i = 0; i < word.dictionaries.size; ++i) {
        if (word.dictionaries[i]->Accepts(e.word_)) {
          result = status::kDone;
          word.descriptor->flags[0] = static_cast<std::uint8_t>(i + 1);
          break;
        }
      }
    }
    word.descriptor->status = static_cast<std::uint8_t>(result);
    return status::kDone;
  }

  // A UTF-8 text in the request's code page, when it fits an answer.
  bool ToAnswer(const CodePage& codePage, const std::string& utf8, std::string& out) {
    // Refuses empty results and anything over 255 bytes, because each answer string carries a
    // one-byte length.
    return codePage.codec.FromUtf8(utf8, out) && !out.empty() && out.size() <= kMaxAnswerWord;
  }

  char Proposals() {
    Word word;
    if (char read = ReadWord(word); read != status::kDone) return read;
    // The copy of the word is length-prefixed too, so the same 255-byte limit applies to it.
    if (word.bytes.size() > kMaxAnswerWord) return status::kTooLong;
    const Participants& dictionaries = word.dictionaries;
    AnswerWriter w = Output();
    w.Prefixed(word.bytes);
    std::uint16_t groups = 0;
    // seen spans both dictionaries, so the second group leaves out proposals the first already
    // gave, and a group left empty is not written at all.
    std::set<std::string> seen;
    std::string proposal;
    for (std::size_t i = 0; i < dictionaries.size; ++i) {
      std::vector<std::string> chosen;
      for (const std::string& p : dictionaries[i]->Proposals(e.word_)) {
        // A group holds at most 255 proposals, the most its count byte can say.
        if (chosen.size() == 255) break;
        if (ToAnswer(*word.codePage, p, proposal) && seen.insert(proposal).second)
          chosen.push_back(proposal);
      }
      if (chosen.empty()) continue;
      // Header byte 0 names the dictionary (1 or 2); the other three header bytes are left as
      // Reserve gives them.
      std::size_t header = w.Reserve(4);
      w.PutByte(header, static_cast<std::uint8_t>(i + 1));
      w.Byte(static_cast<std::uint8_t>(chosen.size()));
      for (const std::string& p : chosen) w.Prefixed(p);
      ++groups;
    }
    // Overflow is checked once, after every group is written, so a cut-off answer is never
    // reported as done.
    if (!w.ok()) return status::kOutputFull;
    Set<std::uint16_t>(b, pos::kEntryCount, groups);
    return groups == 0 ? status::kNotFound : status::kDone;
  }

  char CompoundParts() {
    Word word;
    if (char read = ReadWord(word); read != status::kDone) return read;
    const Participants& dictionaries = word.dictionaries;
    // Only the first dictionary is asked, whatever the count says.
    auto splits = dictionaries[0]->CompoundParts(e.word_);
    if (!splits) return status::kNotFound;
    AnswerWriter w = Output();
    std::size_t countAt = w.Reserve(2);
    std::uint16_t groups = 0;
    std::string part;
    for (const std::vector<std::string>& split : *splits) {
      std::vector<std::string> parts;
      for (const std::string& p : split)
        if (ToAnswer(*word.codePage, p, part)) parts.push_back(part);
      // A split is dropped whole when any of its parts cannot be written in the code page, so no
      // answer shows a partial split.
      if (parts.size() != split.size() || parts.size() > 255) continue;
      w.Word16(++groups);
      w.Byte(static_cast<std::uint8_t>(parts.size()));
      // Offsets are byte offsets in the code page text, summed from the converted parts; "Haus"
      // and "tür" in a single-byte code page give 0 and 4.
      std::uint16_t offset = 0;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        w.Byte(static_cast<std::uint8_t>(i + 1));
        w.Word16(offset);
        w.Prefixed(parts[i]);
        offset = static_cast<std::uint16_t>(offset + parts[i].size());
      }
    }
    // When no split survives, the known word is answered as no compound, and this happens before
    // the buffer is checked.
    if (groups == 0) return status::kNotCompound;
    if (!w.ok()) return status::kOutputFull;
    // Fills in the group count reserved at the start, now that it is known.
    w.PutWord16(countAt, groups);
    Set<std::uint16_t>(b, pos::kEntryCount, groups);
    return status::kDone;
  }

  char Analyse() {
    Word word;
    if (char read = ReadWord(word); read != status::kDone) return read;
    if (word.bytes.size() > kMaxAnswerWord) return status::kTooLong;
    const Participants& dictionaries = word.dictionaries;
    std::vector<Analysis> analyses;
    bool known = false;
    // Analyses from both dictionaries are merged, each only once. The word counts as known if
    // either dictionary knows it.
    for (std::size_t i = 0; i < dictionaries.size; ++i) {
      Dictionary* d = dictionaries[i];
      auto found = d->Analyse(e.word_);
      if (!found) continue;
      known = true;
      for (Analysis& a : *found)
        if (std::find(analyses.begin(), analyses.end(), a) == analyses.end()) analyses.push_back(a);
    }
    if (!known) return status::kNotFound;
    // The count byte allows at most 255 analyses, so any beyond that are cut.
    if (analyses.size() > 255) analyses.resize(255);
    AnswerWriter w = Output();
    w.Prefixed(word.bytes);
    w.Byte(static_cast<std::uint8_t>(analyses.size()));
    std::string base;
    for (const Analysis& a : analyses) {
      std::vector<std::string> bases;
      for (const std::string& form : a.baseForms)
        if (ToAnswer(*word.codePage, form, base) &&
            std::find(bases.begin(), bases.end(), base) == bases.end() && bases.size() < 255)
          bases.push_back(base);
      // If none of an analysis's base forms converts, the word's own bytes are answered instead,
      // so the string count is never 0.
      if (bases.empty()) bases.emplace_back(word.bytes);
      std::size_t header = w.Reserve(kAnalysisHeaderSize);
      // Only bytes 7, 10 and 12 of the header are set here; both counts equal the number of base
      // forms, because every string is one.
      w.PutByte(header + analysis::kPartOfSpeech, static_cast<std::uint8_t>(a.partOfSpeech));
      w.PutByte(header + analysis::kStringCount, static_cast<std::uint8_t>(bases.size()));
      w.PutByte(header + analysis::kBaseFormCount, static_cast<std::uint8_t>(bases.size()));
      for (const std::string& form : bases) w.Prefixed(form);
      w.Byte(0);  // no 4-byte items
    }
    if (!w.ok()) return status::kOutputFull;
    Set<std::uint16_t>(b, pos::kEntryCount, static_cast<std::uint16_t>(analyses.size()));
    return status::kDone;
  }

  Dictionary* FirstDictionary(char& failure) {
    Dictionary* d = e.DictionaryAt(b[pos::kFirstDictionary]);
    if (d == nullptr)
      failure =
          e.Fail("No dictionary is open with the id " + std::to_string(b[pos::kFirstDictionary]));
    return d;
  }

  char List() {
    char failure;
    Dictionary* d = FirstDictionary(failure);
    if (d == nullptr) return failure;
    const std::vector<std::string>* words = d->Words();
    if (words == nullptr) return e.Fail("This dictionary cannot be listed");
    const CodePage* codePage = e.CodePageFor(U16(pos::kCodePage));
    if (codePage == nullptr) return status::kNeedsTable;
    std::uint8_t id = b[pos::kFirstDictionary];
    // Resumes only when the caller asks to continue and the last listing that ran out of room was
    // this dictionary's; otherwise the listing starts from the first word.
    std::size_t i = U16(pos::kContinue) == 1 && e.listed_ == id ? e.listResume_ : 0;
    AnswerWriter w = Output();
    std::uint16_t count = 0;
    std::string entry;
    for (; i < words->size() && count < 0xFFFF; ++i) {
      // A word the code page cannot hold is left out of the listing.
      if (!ToAnswer(*codePage, (*words)[i], entry)) continue;
      // An entry needs one length byte plus its text. The first entry that does not fit stops the
      // page, and i stays on it for the next call.
      if (w.room() < 1 + entry.size()) break;
      w.Prefixed(entry);
      ++count;
    }
    bool more = i < words->size();
    // If not even one entry fits, the answer is a full buffer rather than an empty page.
    if (more && count == 0) return status::kOutputFull;
    Set<std::uint16_t>(b, pos::kEntryCount, count);
    b[pos::kMoreData] = more ? 1 : 0;
    // For example, with 10 words and room for 4, entries 0-3 are answered with 'L' and listResume_
    // becomes 4, so a continuing request starts at word 4. A finished listing clears both.
    e.listed_ = more ? id : 0;
    e.listResume_ = more ? i : 0;
    return more ? status::kMoreData : status::kDone;
  }

  char AddWord() {
    char failure;
    Dictionary* d = FirstDictionary(failure);
    if (d == nullptr) return failure;
    Word word;
    // The dictionary comes from the first id alone, so the participant list is not read.
    char read = ReadWord(word, false);
    if (read == status::kEngineError || read == status::kNeedsTable) return read;
    // Bytes the code page cannot convert, an empty word and a word over 255 bytes are all answered
    // '%' rather than as an engine error.
    if (read != status::kDone || word.bytes.empty() || word.bytes.size() > kMaxAnswerWord)
      return status::kNotFound;
    Result result = d->Add(e.word_);
    switch (result.outcome) {
      case Outcome::kDone:
        return status::kDone;
      case Outcome::kRefused:
        // The cause is kept in lastError_ while the caller sees only an ordinary not-found status.
        e.lastError_ = result.cause;
        return status::kNotFound;
      case Outcome::kFull:
        e.lastError_ = result.cause;
        return status::kDictionaryFull;
      default:
        return e.Fail(result.cause);
    }
  }

  char Save() {
    char failure;
    Dictionary* d = FirstDictionary(failure);
    if (d == nullptr) return failure;
    const char* path = Pointer<const char>(pos::kInput);
    // A null path is passed on as an empty string, and the dictionary decides what that means.
    Result result = d->Save(path == nullptr ? std::string() : std::string(path));
    switch (result.outcome) {
      case Outcome::kDone:
        return status::kDone;
      case Outcome::kReorganise:
        e.lastError_ = result.cause;
        return status::kReorganise;
      default:
        return e.Fail(result.cause);
    }
  }

  // Puts an opened dictionary under a free id, answered in the first byte.
  char Register(std::unique_ptr<Dictionary> dictionary) {
    AnswerWriter w = Output();
    // Ids run from 1 to 255 and the lowest free one is taken. Id 0 is never given out, which lets
    // listed_ use 0 for "no listing".
    for (int id = 1; id < 256; ++id) {
      if (e.dictionaries_[id]) continue;
      // The output byte is checked before the dictionary is stored, so without room no id is taken
      // and the dictionary is dropped.
      std::size_t at = w.Reserve(1);
      if (!w.ok()) return e.Fail("No output buffer for the dictionary id");
      w.PutByte(at, static_cast<std::uint8_t>(id));
      e.dictionaries_[id] = std::move(dictionary);
      return status::kDone;
    }
    return e.Fail("255 dictionaries are open already");
  }

  char Open(const FoundDictionary& found, bool read, bool anew = false) {
    std::string cause;
    // A Hunspell pair is always read and never made anew; read and anew only affect word lists.
    if (found.kind == FoundDictionary::Kind::kHunspell) {
      auto dictionary = HunspellDictionary::Open(found.path, found.dicPath, cause);
      if (!dictionary) return e.Fail(cause);
      return Register(std::move(dictionary));
    }
    // A word list gets the request's value field. It is loaded from its path only when read is
    // true, then MakeAnew is applied when anew is set.
    auto list = std::make_unique<WordList>(found.path, U16(pos::kValue));
    if (read && !list->Load(cause)) return e.Fail(cause);
    if (anew) list->MakeAnew();
    return Register(std::move(list));
  }

  char OpenByName() {
    const char* name = Pointer<const char>(pos::kInput);
    if (name == nullptr) return e.Fail("The request names no dictionary");
    // The code page must be usable before anything is opened, so an unknown one answers 'm'
    // without touching any file.
    if (e.CodePageFor(U16(pos::kCodePage)) == nullptr) return status::kNeedsTable;
    auto found = FindDictionary(name, e.searchPath_);
    if (!found) {
      // '1' is an ordinary status for the caller, so the search path that was tried is kept in
      // lastError_.
      e.lastError_ = std::string("No dictionary \"") + name + "\" in " + e.searchPath_ +
                     " or the system's Hunspell directories";
      return status::kNoFile;
    }
    return Open(*found, true);
  }

  // A word list at a path that does not exist yet starts empty and is
  // created, with its directory, by its first save; with the save option it
  // starts empty anyway.
  char OpenByPath() {
    const char* path = Pointer<const char>(pos::kInput);
    if (path == nullptr || *path == '\0') return e.Fail("The request names no path");
    if (e.CodePageFor(U16(pos::kCodePage)) == nullptr) return status::kNeedsTable;
    FoundDictionary found = DictionaryAtPath(path);
    // Save option 1 asks for the list to be made anew; a Hunspell pair found at the path opens the
    // same way in either case.
    bool anew = U16(pos::kSaveOption) == 1;
    bool startEmpty =
        anew || (found.kind == FoundDictionary::Kind::kWordList && !platform::FileExists(path));
    return Open(found, !startEmpty, anew);
  }

  char Close() {
    char failure;
    if (FirstDictionary(failure) == nullptr) return failure;
    std::uint8_t id = b[pos::kFirstDictionary];
    // Resetting the slot destroys the dictionary and frees its id. A listing of it in progress is
    // forgotten, so a later dictionary under the same id does not resume it.
    e.dictionaries_[id].reset();
    if (e.listed_ == id) e.listed_ = 0;
    return status::kDone;
  }

  char Tokenise() {
    auto* text = Pointer<TextDescriptor>(pos::kDescriptor);
    if (text == nullptr || (text->text == nullptr && text->length != 0))
      return e.Fail("The request carries no text");
    const CodePage* codePage = e.CodePageFor(U16(pos::kCodePage));
    if (codePage == nullptr) return status::kNeedsTable;
    Dictionary* abbreviations = nullptr;
    if (U16(pos::kWithAbbreviations) == 1) {
      abbreviations = e.DictionaryAt(b[pos::kAbbreviationDictionary]);
      if (abbreviations == nullptr)
        return e.Fail("No abbreviation dictionary is open with that id");
    }
    std::string utf8;
    AbbreviationTest isAbbreviation;
    if (abbreviations != nullptr) {
      // Converts the candidate to UTF-8 and asks the abbreviation dictionary, first as given and
      // then with the last byte removed.
      isAbbreviation = [&](std::string_view word) {
        if (!codePage->codec.ToUtf8(word, utf8)) return false;
        if (abbreviations->Accepts(utf8)) return true;
        utf8.pop_back();  // listed without its full stop
        return !utf8.empty() && abbreviations->Accepts(utf8);
      };
    }
    auto* out = Pointer<unsigned char>(pos::kOutput);
    // Capped at 0xFFFF so that every record offset fits the 16-bit links.
    std::uint32_t size = std::min(Get<std::uint32_t>(b, pos::kOutputSize), kMaxTokenBuffer);
    if (out == nullptr) return e.Fail("The request carries no output buffer");
    std::string_view source(text->text == nullptr ? "" : text->text, text->length);
    // A continuation is recognised by the same text pointer as the previous tokenising; a
    // different text, or no continue flag, starts at 0.
    std::size_t position =
        U16(pos::kContinue) == 1 && e.tokens_.text == text->text ? e.tokens_.resume : 0;

    AnswerWriter w(out, size);
    std::uint16_t count = 0;
    std::size_t previous = kNoToken;
    std::uint16_t first = kNoToken;
    bool more = false;
    while (true) {
      std::size_t before = position;
      // The tokenizer advances position. When a token does not fit, position is rewound to before,
      // so the next call repeats that token.
      std::optional<Token> token = codePage->tokenizer.Next(source, position, isAbbreviation);
      if (!token) break;
      // Normalised text is copied with its NUL terminator, so it takes one byte more than its
      // length; when it is empty, nothing is copied.
      std::size_t normalised = token->normalised.empty() ? 0 : token->normalised.size() + 1;
      std::size_t attributes = std::min<std::size_t>(token->attributes.size(), 255);
      std::size_t recordSize = kTokenRecordSize + 4 * attributes + normalised;
      // Stops at 0xFFFE tokens, so the 16-bit entry count never reaches 0xFFFF, the no-token
      // value.
      if (w.room() < recordSize || count == 0xFFFE) {
        position = before;
        more = true;
        break;
      }
      std::size_t at = w.Reserve(recordSize);
      unsigned char* record = out + at;
      // The link starts as the end marker and is patched to the next record's offset when another
      // record follows, so the last record ends the chain.
      Set<std::uint16_t>(record, 0, kNoToken);
      Set<std::uint16_t>(record, 2, token->type);
      Set<std::uint16_t>(record, 4, static_cast<std::uint16_t>(token->tokenClass));
      Set<std::uint32_t>(record, 6, token->offset);
      Set<std::uint32_t>(record, 10, token->length);
      record[14] = static_cast<std::uint8_t>(attributes);
      for (std::size_t i = 0; i < attributes; ++i) {
        std::size_t entry = at + kTokenRecordSize + 4 * i;
        Set<std::uint16_t>(out, entry, token->attributes[i]);
        // Each attribute entry holds its code and the buffer offset of the next entry; the last
        // entry holds kNoToken.
        Set<std::uint16_t>(out, entry + 2,
                           static_cast<std::uint16_t>(i + 1 < attributes ? entry + 4 : kNoToken));
      }
      if (normalised != 0)
        std::memcpy(record + kTokenRecordSize + 4 * attributes, token->normalised.c_str(),
                    normalised);
      // For example, a first token with two attributes and no normalised text takes 16 + 8 = 24
      // bytes at offset 0. The next record goes at 24, and bytes 0-1 of the first record become
      // 24.
      if (previous != kNoToken) Set<std::uint16_t>(out, previous, static_cast<std::uint16_t>(at));
      if (first == kNoToken) first = static_cast<std::uint16_t>(at);
      previous = at;
      ++count;
    }
    // If not even one token fits, the answer is a full buffer and the resumption state stays as it
    // was.
    if (more && count == 0) return status::kOutputFull;
    // Stores the buffer, its size, the text and the resume position, so a continuing request picks
    // up at the first unanswered token.
    e.tokens_ = Engine::TokenList{out, size, text->text, position};
    Set<std::uint16_t>(b, pos::kFirstToken, first);
    Set<std::uint16_t>(b, pos::kEntryCount, count);
    b[pos::kMoreData] = more ? 1 : 0;
    // Answers '-' when the text is used up and 'L' when a continuing request is needed.
    return more ? status::kMoreData : status::kEndOfTokens;
  }
};

char Engine::Request(unsigned char* block) {
  Requests requests{*this, block};
  char result = requests.Run();
  // The status character is also stored in the block as the 16-bit value of its unsigned byte, so
  // 'I' is stored as 73.
  Set<std::uint16_t>(block, pos::kStatus, static_cast<std::uint8_t>(result));
  return result;
}

}  // namespace zev::eflnl26w
