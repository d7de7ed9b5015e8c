/*
 * Reads and writes INI-style profile files made of [Section] headers and Key=Value lines, matching
 * section and key names without regard to case. Every call rereads the whole file line by line,
 * and a file that cannot be opened reads as empty. Lookups walk one section through VisitSection,
 * whose callback returns false to stop the walk. Writes edit the lines in memory with SetKey and
 * write all of them to a ReplacementFile, which is committed only when every line and the close
 * succeeded.
 */
#include "zev/platform/profile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "zev/platform/file_ops.h"
#include "zev/platform/text_case.h"

namespace zev::platform {
namespace {

std::string Trim(const std::string& text) {
  std::size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  std::size_t e = text.find_last_not_of(" \t\r\n");
  return text.substr(b, e - b + 1);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // A CR before the line feed is dropped, so files with CR LF line ends read the same as files
    // with LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Section name of a "[Name]" line, or false for any other line.
bool SectionOf(const std::string& line, std::string* name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  *name = Trim(t.substr(1, t.size() - 2));
  return true;
}

// Key and value of a "Key=Value" line, or false for comments and other lines.
bool EntryOf(const std::string& line, std::string* key, std::string* value) {
  std::string t = Trim(line);
  // Lines starting with ; or # are comments; a line starting with [ that SectionOf rejected, such
  // as "[open", is not an entry either.
  if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[') return false;
  std::size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  // An empty key, as in "=value", yields no entry.
  return !key->empty();
}

template <typename Visit>
void VisitSection(const std::string& path, const std::string& section, Visit visit) {
  bool inSection = false;
  for (const std::string& line : ReadLines(path)) {
    std::string name, key, value;
    if (SectionOf(line, &name)) {
      // Every header resets inSection, so a section named more than once is visited at each of its
      // appearances.
      inSection = EqualsNoCase(name, section);
    } else if (inSection && EntryOf(line, &key, &value)) {
      if (!visit(key, value)) return;
    }
  }
}

}  // namespace

std::string GetProfileString(const std::string& path, const std::string& section,
                             const std::string& key, const std::string& defaultValue) {
  std::string result = defaultValue;
  // The first matching key wins: returning false ends the walk, so a later duplicate is never
  // seen.
  VisitSection(path, section, [&](const std::string& k, const std::string& v) {
    if (!EqualsNoCase(k, key)) return true;
    result = v;
    return false;
  });
  return result;
}

int GetProfileInt(const std::string& path, const std::string& section, const std::string& key,
                  int defaultValue) {
  std::string text = GetProfileString(path, section, key);
  // An empty result gives the default, whether the key is absent or present with an empty value.
  if (text.empty()) return defaultValue;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // Leading digits are enough: "12abc" gives 12, while "abc" gives the default.
  return end == text.c_str() ? defaultValue : static_cast<int>(value);
}

std::vector<std::string> GetProfileKeys(const std::string& path, const std::string& section) {
  std::vector<std::string> keys;
  // Every key is listed in file order, duplicates included, along with the keys of a section that
  // appears again.
  VisitSection(path, section, [&](const std::string& k, const std::string&) {
    keys.push_back(k);
    return true;
  });
  return keys;
}

namespace {

// Sets one key in the lines of a profile.
void SetKey(std::vector<std::string>* lines, const std::string& section, const std::string& key,
            const std::string& value) {
  // Only the first appearance of the section is edited: once inside it, the scan stops at the next
  // header.
  std::string entry = key + "=" + value;
  bool inSection = false;
  std::size_t sectionEnd = std::string::npos;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    std::string name, k, v;
    const std::string& line = (*lines)[i];
    if (SectionOf(line, &name)) {
      if (inSection) break;
      inSection = EqualsNoCase(name, section);
      // sectionEnd follows the line after the last non-blank line of the section. Example: for
      // "[A]", "x=1", "", "[B]", setting y in A inserts "y=..." at index 2, before the blank line
      // that separates A from B.
      if (inSection) sectionEnd = i + 1;
    } else if (inSection) {
      if (EntryOf(line, &k, &v) && EqualsNoCase(k, key)) {
        (*lines)[i] = entry;
        return;
      }
      if (!Trim(line).empty()) sectionEnd = i + 1;
    }
  }
  // A missing section is added at the end, after a blank line unless the file already ends with
  // one.
  if (sectionEnd == std::string::npos) {
    if (!lines->empty() && !Trim(lines->back()).empty()) lines->push_back("");
    lines->push_back("[" + section + "]");
    lines->push_back(entry);
  } else {
    lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
  }
}

}  // namespace

bool WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
  return WriteProfileStrings(path, section, {{key, value}});
}

bool WriteProfileStrings(const std::string& path, const std::string& section,
                         const std::vector<std::pair<std::string, std::string>>& entries) {
  // Anything that would break the line structure is refused before the file is touched: a section
  // with a bracket or a line break, a key with = or a line break, or a value with a line break.
  if (section.find_first_of("[]\r\n") != std::string::npos) return false;
  for (const auto& [key, value] : entries)
    if (key.find_first_of("=\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos)
      return false;
  std::vector<std::string> lines = ReadLines(path);
  // Entries are applied in turn to the same lines, so a key given twice ends up with its last
  // value.
  for (const auto& [key, value] : entries) SetKey(&lines, section, key, value);
  std::optional<ReplacementFile> out = ReplacementFile::For(path);
  if (!out) return false;
  {
    std::FILE* f = std::fopen(out->path().c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = true;
    // The write comes before the && with ok, so every line is still attempted after a failure and
    // the failure is still remembered.
    for (const std::string& line : lines) ok = std::fprintf(f, "%s\n", line.c_str()) >= 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) return false;
  }
  // Commit is reached only when every line was written and the close succeeded.
  return out->Commit();
}

}  // namespace zev::platform
