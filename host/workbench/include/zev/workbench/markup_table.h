// Markup tables: one small text file per markup that names the markup's exit
// library and says how the host segments a prepared file when the exit leaves
// segmentation to the host. docs/host.md describes the format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zev::workbench {

// A tag that starts a segment whose text is translatable (break), one that
// starts a segment whose content is protected (protect), one that stays
// inside the text of a segment (inline), or one that is a protected segment
// of its own, with a line end that directly follows it, while the text
// around it goes on (alone).
enum class TagKind { Break, Protect, Inline, Alone };

// A line that is a protected comment (the text around it goes on), a
// protected line that ends the text before it (protect), or a line whose
// leading key opens a text like a break tag (text).
enum class LineKind { Comment, Protect, Text };

struct TagRule {
  std::string pattern;  // tag name; a trailing "*" matches every name it begins
  TagKind kind = TagKind::Break;
  int tagClass = 0;  // what the tag stands for to the analysis ("class" directive)
  int flags = 0;     // the core services' tag flags ("flags" directive)
};

struct LineRule {
  std::string prefix;
  LineKind kind = LineKind::Comment;
};

// The most bytes the text after a tag may hold (its translation included),
// with the bytes of a hex tail that follows behind another tag: the limit of
// a format's length field, met when a translation is taken rather than at
// export.
struct ByteLimit {
  std::string tag;
  std::size_t bytes = 0;
  std::string hexTailTag;  // empty: no tail
};

// The tag an exit writes in a not-translatable segment of its own right
// before a translatable text, saying how long the text may be.
struct FieldTagRule {
  std::string prefix;       // empty: the markup has no field tags
  std::size_t widthAt = 0;  // where the text's maximum width in bytes stands (0-based)
  std::size_t widthDigits = 0;
};

struct MarkupTable {
  std::string name;
  std::string library;
  std::string description;
  std::string mode = "IMPORT";  // the exits' modeText at import (must not be empty)
  bool exitSegments = false;    // the exit segments completely (noSegmentFlag 1)
  std::string tagStart;         // empty: the markup has no tags
  std::string tagEnd;
  std::string quotes;          // quote characters inside tags
  std::string nameCharacters;  // what tag names hold besides letters, digits, _ - $ # @
  bool caseSensitive = false;
  std::string sentenceEnds;
  std::string entityStart;  // "&" of "&AMP.": entities are text, never sentence ends
  std::string entityEnd;
  bool blankLinesBreak = true;
  bool looseTextTranslatable = true;  // text before any tag or after a protected line
  bool joinProtected = false;         // neighbouring protected stretches make one segment
  // Code page of the prepared and segmented files: "ansi", "oem" or a number.
  // Translations are exchanged in UTF-8 and converted from and to it.
  std::string codePage = "ansi";
  std::vector<TagRule> tags;
  std::vector<LineRule> lines;
  std::vector<ByteLimit> byteLimits;
  FieldTagRule fieldTag;

  // The rule for a tag name, or null when the name is no tag of this markup.
  const TagRule* FindTag(std::string_view name) const;
  // The line rule whose prefix stands at `pos`, or null.
  const LineRule* LineAt(std::string_view text, std::size_t pos) const;
  // Compares `text` at `pos` with `literal` in the table's letter case rule.
  bool Matches(std::string_view text, std::size_t pos, std::string_view literal) const;
  // The number of `codePage`, with "ansi" and "oem" taken from the platform.
  int DocumentCodePage() const;
};

// Reads a table from its text; `name` is the name it was looked up by. False
// with a message naming the line when the text is not a valid table.
bool ParseMarkupTable(std::string_view text, const std::string& name, MarkupTable* table,
                      std::string* error);

// Directories searched for tables: the entries of $ZEV_MARKUPDIR (separated
// by ":"), then "markup" beside the suite's libraries.
std::vector<std::string> MarkupDirectories();

// Markup names are plain names (letters, digits, "_", "-", "$"), found as
// NAME.tbl without regard to letter case.
bool LoadMarkupTable(const std::string& name, MarkupTable* table, std::string* error);

// Names of every table found, sorted, each once.
std::vector<std::string> ListMarkupTables();

}  // namespace zev::workbench
