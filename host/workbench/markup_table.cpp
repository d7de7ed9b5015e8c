/*
 * Reads markup tables, which are one markup's rules for tags, line prefixes, entities, quotes and
 * code page, and finds them on disk. ParseMarkupTable cuts each line into words with SplitWords,
 * and ApplyDirective uses them to fill one MarkupTable; checks that need the whole table run after
 * the last line. LoadMarkupTable and ListMarkupTables search MarkupDirectories in order. The
 * loaded table then serves the tokenizer through Matches, FindTag and LineAt, which all follow its
 * case setting.
 */
#include "zev/workbench/markup_table.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "zev/platform/code_page.h"
#include "zev/platform/directory.h"
#include "zev/platform/library.h"

namespace zev::workbench {
namespace {

// Goes through unsigned char because std::toupper is undefined for negative char values, such as
// bytes above 127.
char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Allows 1 to 64 letters, digits, '_', '-' and '$', so the pattern name + ".tbl" built from it
// holds no path separator or wildcard.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '$')
      return false;
  return true;
}

// Splits a table line into words: blanks separate them, "#" outside quotes
// starts a comment, double quotes group a word and take the escapes \n, \r,
// \t, \\ and \".
bool SplitWords(std::string_view line, std::vector<std::string>* words, std::string* error) {
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A '#' starts a comment only where a word would begin; inside an unquoted word, as in a#b, it
    // stays part of the word.
    if (c == '#') break;
    std::string word;
    // A quoted word may be empty (""); directives that must not take an empty value check for this
    // themselves.
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // A backslash as the line's last byte is kept as text, and the quote is then reported as
        // not closed.
        if (d == '\\' && i < line.size()) {
          char e = line[i++];
          switch (e) {
            case 'n':
              word += '\n';
              break;
            case 'r':
              word += '\r';
              break;
            case 't':
              word += '\t';
              break;
            case '\\':
              word += '\\';
              break;
            case '"':
              word += '"';
              break;
            default:
              *error = std::string("unknown escape \\") + e;
              return false;
          }
          continue;
        }
        word += d;
      }
      if (!closed) {
        *error = "quote not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        word += line[i++];
    }
    words->push_back(std::move(word));
  }
  return true;
}

bool ChooseOne(const std::string& value, const char* yes, const char* no, bool* out,
               std::string* error) {
  if (value == yes) {
    *out = true;
  } else if (value == no) {
    *out = false;
  } else {
    *error = std::string("expected \"") + yes + "\" or \"" + no + "\", found \"" + value + "\"";
    return false;
  }
  return true;
}

// Needs at least one word, which the caller ensures. A directive that sets one value overwrites an
// earlier one with the same key, while tag, line and max-bytes add a rule each time.
bool ApplyDirective(const std::vector<std::string>& w, MarkupTable* t, std::string* error) {
  const std::string& key = w[0];
  // Counts the values after the key: "entity & ;" has three words, so needs(2) holds.
  auto needs = [&](std::size_t n) {
    if (w.size() - 1 == n) return true;
    *error = key + " takes " + std::to_string(n) + " value(s)";
    return false;
  };
  if (key == "markup") {
    if (!needs(1)) return false;
    t->name = w[1];
  } else if (key == "library") {
    if (!needs(1)) return false;
    t->library = w[1];
  } else if (key == "description") {
    if (!needs(1)) return false;
    t->description = w[1];
  } else if (key == "mode") {
    if (!needs(1)) return false;
    if (w[1].empty()) {
      *error = "mode must not be empty: an empty mode is no ordinary import";
      return false;
    }
    t->mode = w[1];
  } else if (key == "segmentation") {
    return needs(1) && ChooseOne(w[1], "exit", "host", &t->exitSegments, error);
  } else if (key == "case") {
    return needs(1) && ChooseOne(w[1], "sensitive", "insensitive", &t->caseSensitive, error);
  } else if (key == "tag-start") {
    if (!needs(1)) return false;
    t->tagStart = w[1];
  } else if (key == "tag-end") {
    if (!needs(1)) return false;
    t->tagEnd = w[1];
  } else if (key == "quotes") {
    if (!needs(1)) return false;
    t->quotes = w[1];
  } else if (key == "name-characters") {
    if (!needs(1)) return false;
    // A tag-end byte among the name characters would let a tag name run over its own end. Only a
    // tag-end set on an earlier line is compared.
    if (!t->tagEnd.empty() && w[1].find_first_of(t->tagEnd) != std::string::npos) {
      *error = "name-characters must not hold the tag end";
      return false;
    }
    t->nameCharacters = w[1];
  } else if (key == "sentence-end") {
    if (!needs(1)) return false;
    t->sentenceEnds = w[1];
  } else if (key == "entity") {
    if (!needs(2)) return false;
    t->entityStart = w[1];
    t->entityEnd = w[2];
  } else if (key == "blank-lines") {
    return needs(1) && ChooseOne(w[1], "break", "keep", &t->blankLinesBreak, error);
  } else if (key == "loose-text") {
    return needs(1) &&
           ChooseOne(w[1], "translatable", "protected", &t->looseTextTranslatable, error);
  } else if (key == "code-page") {
    if (!needs(1)) return false;
    // "ansi" and "oem" are kept as words here and become numbers only in DocumentCodePage.
    bool number = !w[1].empty() && w[1].find_first_not_of("0123456789") == std::string::npos;
    if (w[1] != "ansi" && w[1] != "oem" && !number) {
      *error = "code-page takes \"ansi\", \"oem\" or a code page number";
      return false;
    }
    t->codePage = w[1];
  } else if (key == "join-protected") {
    return needs(1) && ChooseOne(w[1], "yes", "no", &t->joinProtected, error);
  } else if (key == "max-bytes") {
    // max-bytes N TAG [hex-tail TAG]
    bool number = w.size() > 1 && !w[1].empty() && w[1].size() < 10 &&
                  w[1].find_first_not_of("0123456789") == std::string::npos;
    // Fewer than ten digits keep std::stoul in range. "max-bytes 40 TITLE" stores {TITLE, 40, ""},
    // and "max-bytes 40 TITLE hex-tail T2" stores T2 as the hex tail.
    if (!number || (w.size() != 3 && (w.size() != 5 || w[3] != "hex-tail"))) {
      *error = "max-bytes takes a number and a tag name, then optionally hex-tail and a tag name";
      return false;
    }
    t->byteLimits.push_back(
        {w[2], static_cast<std::size_t>(std::stoul(w[1])), w.size() == 5 ? w[4] : ""});
  } else if (key == "field-tag") {
    // field-tag PREFIX WIDTH-OFFSET DIGITS
    auto number = [](const std::string& word) {
      return !word.empty() && word.size() < 5 &&
             word.find_first_not_of("0123456789") == std::string::npos;
    };
    // Offset and digit count each take one to four digits, and a count written "0" is refused:
    // "field-tag @F 3 2" stores prefix @F, offset 3 and 2 digits.
    if (w.size() != 4 || w[1].empty() || !number(w[2]) || !number(w[3]) || w[3] == "0") {
      *error = "field-tag takes the tag's start, the offset of its width and the width's digits";
      return false;
    }
    t->fieldTag = {w[1], static_cast<std::size_t>(std::stoul(w[2])),
                   static_cast<std::size_t>(std::stoul(w[3]))};
  } else if (key == "tag") {
    if (w.size() < 3) {
      *error = "tag takes a kind (break, protect, inline, alone) and names";
      return false;
    }
    TagKind kind;
    if (w[1] == "break") {
      kind = TagKind::Break;
    } else if (w[1] == "protect") {
      kind = TagKind::Protect;
    } else if (w[1] == "inline") {
      kind = TagKind::Inline;
    } else if (w[1] == "alone") {
      kind = TagKind::Alone;
    } else {
      *error = "unknown tag kind \"" + w[1] + "\"";
      return false;
    }
    // Each name becomes its own rule in declaration order. A name ending in '*' is a prefix
    // pattern, and a bare "*" is refused because it would match every tag name.
    for (std::size_t i = 2; i < w.size(); ++i) {
      if (w[i].empty() || w[i] == "*") {
        *error = "a tag name is empty";
        return false;
      }
      t->tags.push_back({w[i], kind});
    }
  } else if (key == "class" || key == "flags") {
    // Sets a number on tags declared before: "class 3 p li".
    bool number = w.size() >= 3 && !w[1].empty() && w[1].size() <= 5 &&
                  w[1].find_first_not_of("0123456789") == std::string::npos;
    // At most five digits keep std::atoi within int before the 65535 limit is checked. The
    // directive must come after the tag lines it names. When a pattern was declared twice, only
    // its first rule changes.
    if (!number) {
      *error = key + " takes a number (0 to 65535) and tag names";
      return false;
    }
    int value = std::atoi(w[1].c_str());
    if (value > 65535) {
      *error = key + " takes a number (0 to 65535) and tag names";
      return false;
    }
    for (std::size_t i = 2; i < w.size(); ++i) {
      auto rule = std::find_if(t->tags.begin(), t->tags.end(),
                               [&](const TagRule& r) { return r.pattern == w[i]; });
      if (rule == t->tags.end()) {
        *error = key + " names \"" + w[i] + "\", which no tag directive declared";
        return false;
      }
      (key == "class" ? rule->tagClass : rule->flags) = value;
    }
  } else if (key == "line") {
    if (w.size() < 3) {
      *error = "line takes a kind (comment, protect, text) and prefixes";
      return false;
    }
    LineKind kind;
    if (w[1] == "comment") {
      kind = LineKind::Comment;
    } else if (w[1] == "protect") {
      kind = LineKind::Protect;
    } else if (w[1] == "text") {
      kind = LineKind::Text;
    } else {
      *error = "unknown line kind \"" + w[1] + "\"";
      return false;
    }
    // Prefixes are stored in order, and LineAt returns the first one that matches.
    for (std::size_t i = 2; i < w.size(); ++i) {
      if (w[i].empty()) {
        *error = "a line prefix is empty";
        return false;
      }
      t->lines.push_back({w[i], kind});
    }
  } else {
    *error = "unknown directive \"" + key + "\"";
    return false;
  }
  return true;
}

// *ok tells only whether the file opened. The file is read in binary, so CRLF line ends reach the
// parser unchanged.
std::string ReadWholeFile(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  *ok = static_cast<bool>(in);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// A literal that would run past the end of the text never matches. An empty literal matches at any
// position up to the end, which is why Tokenize tests tagStart and entityStart for emptiness
// first.
bool MarkupTable::Matches(std::string_view text, std::size_t pos, std::string_view literal) const {
  if (pos + literal.size() > text.size()) return false;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    char a = text[pos + i], b = literal[i];
    if (caseSensitive ? a != b : Upper(a) != Upper(b)) return false;
  }
  return true;
}

// A pattern ending in '*' matches any name that begins with the rest, so "h*" matches "h", "H1"
// when case is insensitive, and "head". The first rule in declaration order wins, so an earlier
// prefix shadows later exact names. The parser refuses empty names, which keeps back() defined.
const TagRule* MarkupTable::FindTag(std::string_view tagName) const {
  if (tagName.empty()) return nullptr;
  for (const TagRule& rule : tags) {
    std::string_view pattern = rule.pattern;
    bool prefix = pattern.back() == '*';
    if (prefix) pattern.remove_suffix(1);
    if (prefix ? tagName.size() < pattern.size() : tagName.size() != pattern.size()) continue;
    if (Matches(tagName, 0, pattern)) return &rule;
  }
  return nullptr;
}

const LineRule* MarkupTable::LineAt(std::string_view text, std::size_t pos) const {
  for (const LineRule& rule : lines)
    if (Matches(text, pos, rule.prefix)) return &rule;
  return nullptr;
}

// Builds into a local table and moves it into *table only on success, so a failed parse leaves
// *table as it was. Lines are split at '\n'; SplitWords treats the '\r' of a CRLF line as a blank.
bool ParseMarkupTable(std::string_view text, const std::string& name, MarkupTable* table,
                      std::string* error) {
  MarkupTable t;
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    std::vector<std::string> words;
    std::string why;
    if (!SplitWords(line, &words, &why) || (!words.empty() && !ApplyDirective(words, &t, &why))) {
      *error = "markup table " + name + ", line " + std::to_string(lineNumber) + ": " + why;
      return false;
    }
  }
  // These checks need every line read. A quoted empty value, as in entity & "", can still leave an
  // end empty.
  if (t.library.empty()) {
    *error = "markup table " + name + " names no exit library (library NAME)";
    return false;
  }
  // Without a markup directive, the table takes the name it was looked up by.
  if (t.name.empty()) t.name = name;
  if (!t.tagStart.empty() && t.tagEnd.empty()) {
    *error = "markup table " + name + " has tag-start but no tag-end";
    return false;
  }
  if (!t.entityStart.empty() && t.entityEnd.empty()) {
    *error = "markup table " + name + " has an entity start but no end";
    return false;
  }
  *table = std::move(t);
  return true;
}

std::vector<std::string> MarkupDirectories() {
  std::vector<std::string> directories;
  // ZEV_MARKUPDIR holds colon-separated directories, searched in order before the library's own
  // markup directory; empty entries, as in "a::b", are skipped.
  if (const char* env = std::getenv("ZEV_MARKUPDIR")) {
    std::string_view list = env;
    while (!list.empty()) {
      std::size_t colon = list.find(':');
      std::string_view entry = list.substr(0, colon);
      if (!entry.empty()) directories.emplace_back(entry);
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  directories.push_back(platform::LibraryDirectory() + "/markup");
  return directories;
}

bool LoadMarkupTable(const std::string& name, MarkupTable* table, std::string* error) {
  if (!IsPlainName(name)) {
    *error = "invalid markup name \"" + name + "\"";
    return false;
  }
  // Stops at the first match that is not a directory and returns its parse result even when that
  // fails; later directories are not tried.
  for (const std::string& directory : MarkupDirectories()) {
    for (const platform::DirEntry& entry : platform::ListDirectory(directory, name + ".tbl")) {
      if (entry.isDirectory) continue;
      bool ok = false;
      std::string text = ReadWholeFile(directory + "/" + entry.name, &ok);
      if (!ok) {
        *error = "cannot read markup table " + directory + "/" + entry.name;
        return false;
      }
      return ParseMarkupTable(text, name, table, error);
    }
  }
  *error = "unknown markup \"" + name + "\" (zevhost markup list shows the markups)";
  return false;
}

std::vector<std::string> ListMarkupTables() {
  std::set<std::string> names;
  for (const std::string& directory : MarkupDirectories()) {
    for (const platform::DirEntry& entry : platform::ListDirectory(directory, "*.tbl")) {
      // Drops the last four characters (".tbl") and uppercases, so "html.tbl" lists as "HTML". The
      // set merges names found in several directories and sorts them.
      std::string n = entry.name.substr(0, entry.name.size() - 4);
      std::transform(n.begin(), n.end(), n.begin(), Upper);
      if (!entry.isDirectory && IsPlainName(n)) names.insert(n);
    }
  }
  return {names.begin(), names.end()};
}

int MarkupTable::DocumentCodePage() const {
  // "oem" and "ansi" are asked of the platform on each call; any other value is read as a decimal
  // number.
  if (codePage == "oem") return platform::OemCodePage();
  if (codePage == "ansi") return platform::AnsiCodePage();
  return std::atoi(codePage.c_str());
}

}  // namespace zev::workbench
