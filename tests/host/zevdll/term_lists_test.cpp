// Morphology term lists: the five layouts, growth, and the tokenizer that
// fills them.
#include <cstring>
#include <string>

#include "zevdll_fixture.h"

namespace zev::test {
namespace {

using TermLists = ZevdllTest;

// Owns a buffer that MorphAddTermToList grows: data, size and used are passed by address so the
// call can reallocate and update them. The destructor frees it by reallocating to size 0.
struct List {
  void* data = nullptr;
  uint32_t size = 0;
  uint32_t used = 0;
  ~List() { UtlAlloc(&data, 0, 0, ZEV_NOMSG); }
  // A null term is passed with length 0, which adds the list's end marker.
  uint16_t Add(const char* term, uint16_t offset, uint32_t flags, uint16_t type) {
    return MorphAddTermToList(&data, &size, &used, term,
                              static_cast<uint16_t>(term ? std::strlen(term) : 0), offset, flags,
                              type);
  }
  // The used bytes as a string, so the zero bytes inside the list can be compared too.
  std::string Bytes() const { return std::string(static_cast<const char*>(data), used); }
};

TEST_F(TermLists, EachTypeHasItsLayoutAndEndMarker) {
  using namespace std::string_literals;
  struct Case {
    uint16_t type;
    std::string expected;
  } cases[] = {
      {ZEV_TERMLIST_TERMS, "ab\0cde\0\0"s},
      {ZEV_TERMLIST_OFFSETS, "\x02\0\x05\0\x03\0\x09\0\0\0\0\0"s},
      {ZEV_TERMLIST_FLAGGED_TERMS, "\x10\0\0\0ab\0\x01\x01\0\0cde\0\0\0\0\0\0"s},
      {ZEV_TERMLIST_FLAGGED_OFFSETS,
       "\x10\0\0\0\x02\0\x05\0\x01\x01\0\0\x03\0\x09\0"s + std::string(8, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    List list;
    // Each type gets the same three calls (two terms, then a null term that closes the list), so
    // the expected bytes differ only by layout.
    EXPECT_EQ(list.Add("ab", 5, 0x10, c.type), 0);
    EXPECT_EQ(list.Add("cde", 9, 0x101, c.type), 0);
    EXPECT_EQ(list.Add(nullptr, 0, 0x55, c.type), 0);
    EXPECT_EQ(list.Bytes(), c.expected);
    // The buffer grows in whole 4096-byte steps, and every byte past used stays zero.
    EXPECT_EQ(list.size % 4096, 0u);
    for (uint32_t i = list.used; i < list.size; ++i)
      ASSERT_EQ(static_cast<char*>(list.data)[i], 0) << "the rest of the list is zero";
  }
  List bad;
  // 6 is not a list type, and a null term with a nonzero length is refused.
  EXPECT_EQ(bad.Add("x", 0, 0, 6), ZEV_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MorphAddTermToList(&bad.data, &bad.size, &bad.used, nullptr, 3, 0, 0, 1),
            ZEV_ERROR_INVALID_PARAMETER);
  // A zero byte inside a term would split it, or end a list of terms where
  // the term begins; lists of lengths and offsets do not hold the bytes.
  for (uint16_t type = ZEV_TERMLIST_TERMS; type <= ZEV_TERMLIST_CHAINED; ++type) {
    SCOPED_TRACE(type);
    List list;
    // Only the two offset layouts leave the term's bytes out of the list; for them, the entry with
    // an embedded zero is accepted and adds 4 bytes (offsets) or 8 bytes (flagged offsets).
    bool terms = type != ZEV_TERMLIST_OFFSETS && type != ZEV_TERMLIST_FLAGGED_OFFSETS;
    EXPECT_EQ(MorphAddTermToList(&list.data, &list.size, &list.used, "ab\0cd", 5, 0, 0, type),
              terms ? ZEV_ERROR_INVALID_PARAMETER : 0);
    EXPECT_EQ(list.used, terms ? 0u : 4u * (type == ZEV_TERMLIST_OFFSETS ? 1 : 2));
  }
}

TEST_F(TermLists, ListsGrowAsTermsArriveKeepingWhatTheyHold) {
  List list;
  std::string word(100, 'w');
  // 200 terms of 100 bytes each take 101 bytes apiece with their terminator, and the end marker
  // adds 1 byte: 20201 bytes used. The list must keep earlier terms as it grows past several
  // 4096-byte steps.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(list.Add(word.c_str(), 0, 0, ZEV_TERMLIST_TERMS), 0);
  ASSERT_EQ(list.Add(nullptr, 0, 0, ZEV_TERMLIST_TERMS), 0);
  EXPECT_EQ(list.used, 200u * 101 + 1);
  EXPECT_GE(list.size, list.used);
  const char* p = static_cast<const char*>(list.data);
  int count = 0;
  // The walk stops at the empty term, which is the end marker.
  for (; *p != '\0'; p += std::strlen(p) + 1) {
    EXPECT_EQ(std::string(p), word);
    ++count;
  }
  EXPECT_EQ(count, 200);
}

TEST_F(TermLists, ChainedListsLinkBlocksThatEachEndWithAnEmptyTerm) {
  List list;
  std::string word(1000, 'c');
  // Ten terms of 1000 bytes do not fit in one block, so the list must chain more than one.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(list.Add(word.c_str(), 0, 0, ZEV_TERMLIST_CHAINED), 0);
  ASSERT_EQ(list.Add(nullptr, 0, 0, ZEV_TERMLIST_CHAINED), 0);
  int terms = 0, blocks = 0;
  void* block = list.data;
  while (block != nullptr) {
    ++blocks;
    // Each block begins with a pointer to the next block, null in the last one; its terms follow
    // that pointer.
    const char* p = static_cast<const char*>(block) + sizeof(void*);
    for (; *p != '\0'; p += std::strlen(p) + 1) {
      EXPECT_EQ(std::strlen(p), 1000u);
      ++terms;
    }
    void* next = nullptr;
    // The pointer is copied out with memcpy rather than read in place, which avoids assuming its
    // alignment inside the block.
    std::memcpy(&next, block, sizeof next);
    // Every block but the first is freed here; List's destructor frees the first.
    if (block != list.data) UtlAlloc(&block, 0, 0, ZEV_NOMSG);
    block = next;
  }
  EXPECT_EQ(terms, 10);
  EXPECT_GT(blocks, 1);
}

TEST_F(TermLists, TokenizingMarksWordsPunctuationAndSentenceEnds) {
  int16_t english = -1;
  ASSERT_EQ(MorphGetLanguageID("English(U.S.)", &english), 0);
  void* list = nullptr;
  uint32_t size = 0;
  const char* text = "The e-mail, from NASA (3.5 MB), ends here. Then";
  ASSERT_EQ(MorphTokenize(english, text, &size, &list, ZEV_TERMLIST_FLAGGED_OFFSETS), 0);
  struct Term {
    uint32_t flags;
    uint16_t length;
    uint16_t offset;
  };
  std::vector<std::string> words;
  std::vector<uint32_t> flags;
  const char* p = static_cast<const char*>(list);
  // Each flagged-offset entry is 8 bytes: 4 bytes of flags, then a 2-byte length and a 2-byte
  // offset into the text. An all-zero entry ends the list.
  for (;; p += 8) {
    Term t;
    std::memcpy(&t.flags, p, 4);
    std::memcpy(&t.length, p + 4, 2);
    std::memcpy(&t.offset, p + 6, 2);
    if (t.flags == 0 && t.length == 0 && t.offset == 0) break;
    // The first entry, with length 1 at offset 0, marks the start of the sentence and is shown as
    // "^" so that it is not taken for the "T".
    words.emplace_back(t.length == 1 && t.offset == 0 && words.empty()
                           ? std::string("^")
                           : std::string(text + t.offset, t.length));
    flags.push_back(t.flags);
  }
  EXPECT_EQ(words, (std::vector<std::string>{"^", "The", "e-mail", ",", "from", "NASA", "(", "3.5",
                                             "MB", ")", ",", "ends", "here", ".", "Then"}));
  EXPECT_EQ(flags[0], ZEV_TERM_SENTENCE_END) << "the list opens with a sentence start";
  EXPECT_EQ(flags[1], ZEV_TERM_CAPITALIZED);
  EXPECT_EQ(flags[3], ZEV_TERM_NOT_A_WORD);
  EXPECT_EQ(flags[5], ZEV_TERM_CAPITALIZED | ZEV_TERM_ALL_CAPITALS);
  EXPECT_EQ(flags[7], ZEV_TERM_NUMBER);
  // Entry 13 is the period after "here", which has a blank after it, so it is both not a word and
  // a sentence end.
  EXPECT_EQ(flags[13], ZEV_TERM_NOT_A_WORD | ZEV_TERM_SENTENCE_END);
  UtlAlloc(&list, 0, 0, ZEV_NOMSG);

  // Without a blank after it a period ends nothing; the words as plain terms.
  ASSERT_EQ(MorphTokenize(english, "end.", &size, &list, ZEV_TERMLIST_FLAGGED_TERMS), 0);
  uint32_t last = 0;
  // The four bytes at offset 8 are the flags of the entry that follows "end" and its terminator,
  // the final period.
  std::memcpy(&last, static_cast<char*>(list) + 8, 4);
  EXPECT_EQ(last, ZEV_TERM_NOT_A_WORD | ZEV_TERM_SENTENCE_END) << "the end of the text ends it";
  ASSERT_EQ(MorphTokenize(english, "a.b c", &size, &list, ZEV_TERMLIST_TERMS), 0);
  // "a.b" stays one term because its period has no blank after it.
  EXPECT_EQ(std::string(static_cast<char*>(list), 7), std::string("a.b\0c\0\0", 7));
  UtlAlloc(&list, 0, 0, ZEV_NOMSG);
  // 99 is not a language identifier, so the call is refused.
  EXPECT_EQ(MorphTokenize(99, "x", &size, &list, ZEV_TERMLIST_TERMS), ZEV_ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace zev::test
