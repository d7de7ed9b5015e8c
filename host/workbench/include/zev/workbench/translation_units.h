// A document's translatable segments as units of exchange: what extract
// writes to XLIFF or a tab-separated list, and how translate reads the
// translations back and puts them into the segmented target.
//
// Units are made when asked for, one at a time: a document of millions of
// segments is indexed, not split ahead, so that translating a few of its
// segments costs little beyond the document itself.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "zev/exits/segment_markup.h"
#include "zev/workbench/markup_table.h"
#include "zev/workbench/segment_parts.h"
#include "zev/workbench/tsv.h"
#include "zev/workbench/xliff.h"

namespace zev::workbench {

struct Unit {
  std::uint32_t number = 0;
  std::string sourceText;  // the whole source segment, opening markup included
  SegmentParts source;
  bool translated = false;
  std::vector<Piece> target;  // the translation's text and codes, when translated
  std::string before;         // not-translatable segments right before and after
  std::string after;
  std::string fieldTag;  // the markup's field tag right before the segment, if any
  int maxWidth = -1;     // the text's maximum width in bytes from its field tag; -1: none
};

// Where the segments of a document lie, by number.
class DocumentUnits {
 public:
  // False when the target lacks a translatable segment of the source. The
  // vectors and the set must outlive the index.
  bool Index(const MarkupTable& table, const std::vector<exits::SegmentView>& source,
             const std::vector<exits::SegmentView>& target,
             const std::set<std::uint32_t>& translated, std::string* error);

  enum class Kind { Translatable, NotTranslatable, Missing };
  Kind KindOf(std::uint32_t number) const;
  // The unit of a translatable segment; `context` adds its neighbours.
  Unit Make(std::uint32_t number, bool context) const;
  // Positions of a translatable segment in the source and target vectors.
  std::size_t SourceIndex(std::uint32_t number) const;
  std::size_t TargetIndex(std::uint32_t number) const;
  // The translatable segments' numbers in file order.
  const std::vector<std::uint32_t>& numbers() const { return numbers_; }
  const MarkupTable& table() const { return *table_; }

 private:
  struct Place {
    std::uint32_t number;
    std::uint32_t source;
    std::uint32_t target;
  };
  const Place* Find(std::uint32_t number) const;

  const MarkupTable* table_ = nullptr;
  const std::vector<exits::SegmentView>* source_ = nullptr;
  const std::vector<exits::SegmentView>* target_ = nullptr;
  const std::set<std::uint32_t>* translated_ = nullptr;
  std::vector<Place> places_;           // sorted by number
  std::vector<std::uint32_t> others_;   // not translatable, sorted
  std::vector<std::uint32_t> numbers_;  // translatable, in file order
};

// Every unit of a document, with context (for small documents and tests).
bool CollectUnits(const MarkupTable& table, const std::vector<exits::SegmentView>& source,
                  const std::vector<exits::SegmentView>& target,
                  const std::set<std::uint32_t>& translated, std::vector<Unit>* units,
                  std::string* error);

// Exchange forms in UTF-8; texts that have no UTF-8 form are errors.
bool UnitToXliff(const Unit& unit, int codePage, XliffUnit* out, std::string* error);
bool UnitToTsv(const Unit& unit, int codePage, TsvRow* row, std::string* error);

// A translation taken from an exchange file: the new text between the
// segment's opening markup and its trailing blanks, in document bytes.
struct Translation {
  std::uint32_t number = 0;
  std::string core;
  // Why the unit's source in the file is not the document's segment (the
  // document was imported again since it was extracted); empty when it is.
  std::string stale;
};

// Reads the translations of an exchange file unit by unit. Every problem is
// collected: unknown or repeated segment numbers, segments that are not
// translatable, codes the source does not have, texts with no form in the
// code page. Units without a target (or with an empty one, or marked new or
// needs-translation) are left out.
class TranslationIntake {
 public:
  TranslationIntake(const DocumentUnits& units, int codePage)
      : units_(units), codePage_(codePage) {}
  void Take(const XliffUnit& unit);
  void Take(const TsvRow& row);
  const std::vector<Translation>& translations() const { return translations_; }
  // The first problems, and how many there were in all.
  const std::vector<std::string>& problems() const { return problems_; }
  std::size_t problemCount() const { return problemCount_; }

 private:
  bool Find(const std::string& id, const std::string& where, std::uint32_t* number);
  void Problem(std::string text);

  const DocumentUnits& units_;
  int codePage_;
  std::unordered_set<std::uint32_t> seen_;
  std::vector<Translation> translations_;
  std::vector<std::string> problems_;
  std::size_t problemCount_ = 0;
};

// The target segment text for a translation, and the text the exit's check
// sees (the translation with its trailing blanks, without the opening markup).
std::string TargetSegmentText(const Unit& unit, const std::string& core);
std::string CheckedText(const Unit& unit, const std::string& core);

}  // namespace zev::workbench
