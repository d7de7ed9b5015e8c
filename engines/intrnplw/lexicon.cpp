/*
 * Checks a compiled word list held in memory and builds, for each section, a vector of entries
 * whose string views point into those same bytes. FromBytes checks the header, the total size and
 * the end of the string area first, then every section and every entry, before anything is kept.
 * Load reads a file, hands the bytes to FromBytes and puts the path in front of any error. The
 * bytes stay on the heap and pass to the lexicon only once every check has passed. Section answers
 * a name the file lacks with one shared empty vector.
 */
#include "lexicon.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "lexicon_format.h"

namespace zev::intrnplw {
namespace {

using lexfmt::Entry;
using lexfmt::Header;
using lexfmt::SectionHeader;

// Always returns false; the callers here ignore that and return nullopt themselves.
bool Fail(std::string* error, std::string text) {
  *error = std::move(text);
  return false;
}

}  // namespace

std::optional<Lexicon> Lexicon::FromBytes(std::string text, std::string* error) {
  // The views made below point into *owned; moving the unique_ptr into bytes_ later does not move
  // the string, so they stay valid.
  auto owned = std::make_unique<const std::string>(std::move(text));
  const std::string& bytes = *owned;
  Header header;
  if (bytes.size() < sizeof header) {
    Fail(error, "too short for a word-list header");
    return std::nullopt;
  }
  // Copied out rather than cast, because the data need not be aligned for Header.
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.magic, lexfmt::kMagic, sizeof header.magic) != 0) {
    Fail(error, "not a compiled word list (format name missing)");
    return std::nullopt;
  }
  if (header.byteOrder != lexfmt::kByteOrder) {
    Fail(error, "written with another byte order");
    return std::nullopt;
  }
  if (header.version != lexfmt::kVersion) {
    Fail(error, "format version " + std::to_string(header.version) + ", the engine reads " +
                    std::to_string(lexfmt::kVersion));
    return std::nullopt;
  }
  // Summed in 64 bits so that counts near 2^32 cannot wrap around and make a short file look
  // complete.
  std::uint64_t expected = sizeof header +
                           std::uint64_t{header.sectionCount} * sizeof(SectionHeader) +
                           std::uint64_t{header.entryCount} * sizeof(Entry) + header.stringsSize;
  if (header.fileSize != bytes.size() || expected != bytes.size()) {
    Fail(error, "size " + std::to_string(bytes.size()) + " does not match its header (cut short?)");
    return std::nullopt;
  }
  const char* base = bytes.data();
  const char* strings = base + bytes.size() - header.stringsSize;
  // A zero last byte means every string_view made from an offset inside the area stops inside it.
  // An empty area is refused because no offset could then be valid.
  if (header.stringsSize == 0 || strings[header.stringsSize - 1] != '\0') {
    Fail(error, "string area not terminated");
    return std::nullopt;
  }

  Lexicon lexicon;
  auto view = [&](std::uint32_t offset, std::string_view* out) {
    if (offset >= header.stringsSize) return false;
    *out = std::string_view(strings + offset);
    return true;
  };
  const char* sectionBase = base + sizeof header;
  const char* entryBase = sectionBase + std::size_t{header.sectionCount} * sizeof(SectionHeader);
  for (std::uint32_t s = 0; s < header.sectionCount; ++s) {
    SectionHeader section;
    std::memcpy(&section, sectionBase + std::size_t{s} * sizeof section, sizeof section);
    // A terminated name keeps the map key inside the 16 bytes. The entry range is added in 64 bits
    // so it cannot wrap past entryCount.
    if (section.name[sizeof section.name - 1] != '\0' ||
        std::uint64_t{section.firstEntry} + section.entryCount > header.entryCount) {
      Fail(error, "section " + std::to_string(s) + " is damaged");
      return std::nullopt;
    }
    // A repeated section name gets the same vector, so its entries must continue the ascending
    // order of the earlier ones.
    std::vector<LexEntry>& entries = lexicon.sections_[section.name];
    entries.reserve(section.entryCount);
    for (std::uint32_t i = 0; i < section.entryCount; ++i) {
      Entry entry;
      std::memcpy(&entry, entryBase + (std::size_t{section.firstEntry} + i) * sizeof entry,
                  sizeof entry);
      LexEntry e;
      if (!view(entry.key, &e.key) || !view(entry.value, &e.value) || !view(entry.note, &e.note) ||
          e.key.empty() || (!entries.empty() && !(entries.back().key < e.key))) {
        Fail(error, std::string("entry ") + std::to_string(i) + " of section " + section.name +
                        " is damaged or out of order");
        return std::nullopt;
      }
      entries.push_back(e);
    }
  }
  // Reached only on success; on any earlier return the unique_ptr frees the bytes.
  lexicon.bytes_ = std::move(owned);
  return lexicon;
}

std::optional<Lexicon> Lexicon::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only bad() counts as a read error here; reaching the end of the file is normal.
  if (in.bad()) {
    *error = path + ": read error";
    return std::nullopt;
  }
  std::optional<Lexicon> lexicon = FromBytes(std::move(bytes), error);
  if (!lexicon) *error = path + ": " + *error;
  return lexicon;
}

const std::vector<LexEntry>& Lexicon::Section(std::string_view name) const {
  // Static, so the returned reference stays valid for any caller.
  static const std::vector<LexEntry> kEmpty;
  auto it = sections_.find(std::string(name));
  return it == sections_.end() ? kEmpty : it->second;
}

}  // namespace zev::intrnplw
