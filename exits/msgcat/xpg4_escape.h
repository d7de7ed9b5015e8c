// Escaping translations at export, so that the catalogue still compiles and
// every character the translator typed stands for itself.
#pragma once

#include <array>
#include <bitset>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "xpg4_text.h"
#include "zev/exits/byte_stops.h"
#include "zev/platform/code_page.h"

namespace zev::msgcat {

// The escapes of the segmented source file that belongs to a segmented target
// file ("STARGET" replaced by "SSOURCE" in its path): for each segment, the
// characters that follow a backslash in it. Read once, at the first question.
class SourceEscapes {
 public:
  explicit SourceEscapes(std::string segTargetPath) : targetPath_(std::move(segTargetPath)) {}

  // True when the source segment numbered `segment` holds a backslash followed
  // by `c`. False without a source file or without such a segment.
  bool Has(std::string_view segment, char c);

  // The segmented source path for a segmented target path; nothing when the
  // path has no "STARGET" directory.
  static std::optional<std::string> SourcePathFor(std::string_view segTargetPath);

 private:
  void Load();

  std::string targetPath_;
  bool loaded_ = false;
  std::map<std::string, std::bitset<256>, std::less<>> escapes_;
};

// What the export carries from line to line.
struct EscapeContext {
  explicit EscapeContext(std::string segTargetPath);

  QuoteState quote;
  bool inTranslatable = false;
  std::string segment;  // number of the translatable segment last entered
  SourceEscapes source;
  platform::LeadByteTable lead;

  // Bytes where the escaping walk has something to look at, outside and
  // inside translatable text.
  using Stops = exits::ByteStops;
  const Stops& StopsHere();

 private:
  Stops outside_;
  Stops inside_;
  QuoteState insideQuote_;
};

// Follows a quote directive at the start of a segmented line: the directive
// must open the line's first not-translatable segment.
void ApplyExportQuoteDirective(std::string_view line, QuoteState* quote);

// Applies the quote directive of the line, then escapes the translatable text
// in it: the quote character, and every backslash that the compiler would
// otherwise read as the start of an escape the translator did not write.
// The escaped line is appended to `out`.
void EscapeLine(std::string_view line, EscapeContext* context, std::string* out);
// The same in place.
void EscapeLine(std::string* line, EscapeContext* context);

}  // namespace zev::msgcat
