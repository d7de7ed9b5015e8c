// A document's translatable segments as units of exchange: what extract
// writes to XLIFF or a tab-separated list, and how translate reads the
// translations back and puts them into the segmented target.
#pragma once

#include <cstdint>
#include <set>
#include <string>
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
};

// The units of a document from its segmented source and target. False when
// the target lacks a translatable segment of the source.
bool CollectUnits(const MarkupTable& table, const std::vector<exits::MarkedSegment>& source,
                  const std::vector<exits::MarkedSegment>& target,
                  const std::set<std::uint32_t>& translated, std::vector<Unit>* units,
                  std::string* error);

// Exchange forms in UTF-8; texts that have no UTF-8 form are errors.
bool UnitsToXliff(const std::vector<Unit>& units, int codePage, XliffFile* file,
                  std::string* error);
bool UnitsToTsv(const std::vector<Unit>& units, int codePage, std::vector<TsvRow>* rows,
                std::string* error);

// A translation taken from an exchange file: the new text between the
// segment's opening markup and its trailing blanks, in document bytes.
struct Translation {
  std::uint32_t number = 0;
  std::string core;
};

// Reads the translations of an exchange file. Every problem is collected:
// unknown or repeated segment numbers, segments that are not translatable,
// texts with no form in the code page. Units without a target (or with an
// empty one, or marked new or needs-translation) are left out.
bool TranslationsFromXliff(const XliffFile& file, const std::vector<Unit>& units,
                           const std::set<std::uint32_t>& notTranslatable, int codePage,
                           std::vector<Translation>* translations,
                           std::vector<std::string>* problems);
bool TranslationsFromTsv(const std::vector<TsvRow>& rows, const std::vector<Unit>& units,
                         const std::set<std::uint32_t>& notTranslatable, int codePage,
                         std::vector<Translation>* translations,
                         std::vector<std::string>* problems);

// The target segment text for a translation, and the text the exit's check
// sees (the translation with its trailing blanks, without the opening markup).
std::string TargetSegmentText(const Unit& unit, const std::string& core);
std::string CheckedText(const Unit& unit, const std::string& core);

}  // namespace zev::workbench
