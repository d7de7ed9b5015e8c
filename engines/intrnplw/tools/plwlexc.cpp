// plwlexc OUTPUT SOURCE...: compiles the checker's word lists into one data
// file. Each source is a text file of lines "key<TAB>value<TAB>note" (value
// and note may be missing; a value holds alternatives separated by "|");
// lines starting with "#" and empty lines are skipped. The section takes the
// source's file name without extension, in capitals. A malformed source stops
// the build with its file and line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lexicon_format.h"

namespace {

using zev::intrnplw::lexfmt::Entry;
using zev::intrnplw::lexfmt::Header;
using zev::intrnplw::lexfmt::SectionHeader;

// One source line after trimming; value and note are empty when absent.
struct Line {
  std::string key, value, note;
};

// Takes the text after the last '/' up to the first '.', in capitals: "lists/abbrev.txt" gives
// "ABBREV". With no '/', npos + 1 wraps to 0, so the whole name is used.
std::string SectionName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Strips spaces only, not tabs; a field of only spaces becomes empty.
std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

bool ReadSource(const std::string& path, std::vector<Line>* lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << path << ": cannot be read\n";
    return false;
  }
  std::map<std::string, int> seen;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // The CR is dropped so CRLF sources read like LF ones.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    for (unsigned char c : text) {
      // Tab is the only control character allowed; any byte from 0x80 up is also rejected.
      if (c >= 0x80 || (c < 0x20 && c != '\t')) {
        std::cerr << path << ":" << number << ": only printable ASCII is allowed\n";
        return false;
      }
    }
    std::vector<std::string> fields;
    std::stringstream split(text);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(Trim(field));
    // getline yields no field after a trailing tab, so "key<TAB>" has one field, while
    // "key<TAB><TAB>note" has three with an empty value.
    if (fields.empty() || fields[0].empty() || fields.size() > 3) {
      std::cerr << path << ":" << number << ": expected key, value and note separated by tabs\n";
      return false;
    }
    // Pads a missing value and note with empty strings.
    fields.resize(3);
    // Keys are compared after trimming, and the error names the line where the key first appeared.
    if (seen.count(fields[0])) {
      std::cerr << path << ":" << number << ": \"" << fields[0] << "\" repeats line "
                << seen[fields[0]] << "\n";
      return false;
    }
    seen[fields[0]] = number;
    lines->push_back({fields[0], fields[1], fields[2]});
  }
  // Sorts by plain std::string comparison of keys, byte by byte.
  std::sort(lines->begin(), lines->end(),
            [](const Line& a, const Line& b) { return a.key < b.key; });
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: plwlexc OUTPUT SOURCE...\n";
    return 2;
  }
  std::map<std::string, std::vector<Line>> sections;
  for (int i = 2; i < argc; ++i) {
    std::string name = SectionName(argv[i]);
    // The name must leave room for a terminating zero in the header's name field, because the
    // zero-initialised header receives only name.size() bytes.
    if (name.empty() || name.size() >= sizeof(SectionHeader{}.name) || sections.count(name)) {
      std::cerr << argv[i] << ": bad or repeated section name \"" << name << "\"\n";
      return 1;
    }
    // Indexing creates the section before it is read; a failed read ends the program anyway.
    if (!ReadSource(argv[i], &sections[name])) return 1;
  }

  // One pool of zero-terminated strings; every key, value and note is stored as an offset into it,
  // and equal strings share one offset. Interning "etc" first gives offset 1 and the pool
  // "\0etc\0", so the next new string starts at 5.
  std::string strings(1, '\0');  // offset 0 is the empty string
  std::map<std::string, std::uint32_t> interned{{"", 0}};
  auto intern = [&](const std::string& s) {
    auto it = interned.find(s);
    if (it != interned.end()) return it->second;
    auto offset = static_cast<std::uint32_t>(strings.size());
    strings += s;
    strings += '\0';
    interned[s] = offset;
    return offset;
  };
  std::vector<SectionHeader> headers;
  std::vector<Entry> entries;
  // std::map iterates in name order, so headers are sorted by name and each section's entries are
  // contiguous from firstEntry.
  for (const auto& [name, lines] : sections) {
    SectionHeader h{};
    std::memcpy(h.name, name.data(), name.size());
    h.firstEntry = static_cast<std::uint32_t>(entries.size());
    h.entryCount = static_cast<std::uint32_t>(lines.size());
    headers.push_back(h);
    for (const Line& l : lines) entries.push_back({intern(l.key), intern(l.value), intern(l.note)});
  }

  Header header{};
  std::memcpy(header.magic, zev::intrnplw::lexfmt::kMagic, sizeof header.magic);
  header.version = zev::intrnplw::lexfmt::kVersion;
  header.byteOrder = zev::intrnplw::lexfmt::kByteOrder;
  header.sectionCount = static_cast<std::uint32_t>(headers.size());
  header.entryCount = static_cast<std::uint32_t>(entries.size());
  header.stringsSize = static_cast<std::uint32_t>(strings.size());
  // The sum follows the write order below: header, section headers, entries, strings.
  header.fileSize =
      static_cast<std::uint32_t>(sizeof header + headers.size() * sizeof(SectionHeader) +
                                 entries.size() * sizeof(Entry) + strings.size());

  std::string output = argv[1];
  // Everything is written to OUTPUT.part and renamed only at the end, so a build that fails while
  // writing leaves OUTPUT as it was.
  std::string temporary = output + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(headers.data()),
              static_cast<std::streamsize>(headers.size() * sizeof(SectionHeader)));
    out.write(reinterpret_cast<const char*>(entries.data()),
              static_cast<std::streamsize>(entries.size() * sizeof(Entry)));
    out.write(strings.data(), static_cast<std::streamsize>(strings.size()));
    // The stream stays failed after any bad write, so this single check covers all four writes.
    if (!out.flush()) {
      std::cerr << temporary << ": cannot be written\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::cerr << output << ": cannot be replaced\n";
    return 1;
  }
  return 0;
}
