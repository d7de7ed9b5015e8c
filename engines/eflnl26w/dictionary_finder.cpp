/*
 * Resolves a dictionary name or path to a Hunspell pair or to a word list. FindDictionary tries
 * the Hunspell reading first, across the search path and then the system directories, and falls
 * back to a word list in the search path only. DictionaryAtPath decides from the path alone and
 * checks the disk only for the Hunspell case.
 */
#include "dictionary_finder.h"

#include <cstdlib>

#include "zev/platform/directory.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/text_case.h"

namespace zev::eflnl26w {
namespace {

// The stem of a name that names a Hunspell dictionary, or nothing.
std::optional<std::string> HunspellStem(const std::string& name) {
  std::size_t dot = name.find_last_of('.');
  // A name without a dot is its own stem. "nl_NL.dic" gives "nl_NL", while "words.txt" gives
  // nothing and can only be a word list.
  if (dot == std::string::npos) return name;
  std::string_view extension = std::string_view(name).substr(dot);
  if (platform::EqualsNoCase(extension, ".dic") || platform::EqualsNoCase(extension, ".aff"))
    return name.substr(0, dot);
  return std::nullopt;
}

std::vector<std::string> Split(const std::string& list, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The <= lets a list that ends in the separator finish cleanly. "a;;b;" gives {"a", "b"}, and an
  // empty list gives no entries.
  while (start <= list.size()) {
    std::size_t end = list.find(separator, start);
    if (end == std::string::npos) end = list.size();
    if (end > start) parts.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::optional<FoundDictionary> HunspellIn(const std::string& directory, const std::string& stem) {
  std::string aff = platform::FindFileInDirectory(directory, stem + ".aff");
  std::string dic = platform::FindFileInDirectory(directory, stem + ".dic");
  // Both files must sit in the same directory; one of them alone does not count.
  if (aff.empty() || dic.empty()) return std::nullopt;
  return FoundDictionary{FoundDictionary::Kind::kHunspell, aff, dic};
}

}  // namespace

std::vector<std::string> SearchDirectories(const std::string& searchPath) {
  return Split(searchPath, ';');
}

std::vector<std::string> SystemHunspellDirectories() {
  std::vector<std::string> directories;
  if (const char* dicpath = std::getenv("DICPATH")) directories = Split(dicpath, ':');
  for (const char* d : {"/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts"})
    directories.emplace_back(d);
  return directories;
}

std::optional<FoundDictionary> FindDictionary(const std::string& name,
                                              const std::string& searchPath) {
  if (name.empty() || name.find_first_of("/\\") != std::string::npos) return std::nullopt;
  std::vector<std::string> searched = SearchDirectories(searchPath);
  if (std::optional<std::string> stem = HunspellStem(name)) {
    for (const std::string& directory : searched)
      if (auto found = HunspellIn(directory, *stem)) return found;
    for (const std::string& directory : SystemHunspellDirectories())
      if (auto found = HunspellIn(directory, *stem)) return found;
  }
  for (const std::string& directory : searched) {
    std::string path = platform::FindFileInDirectory(directory, name);
    if (!path.empty()) return FoundDictionary{FoundDictionary::Kind::kWordList, path, {}};
  }
  return std::nullopt;
}

FoundDictionary DictionaryAtPath(const std::string& path) {
  std::string name = platform::FileNameOf(path);
  std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos &&
      platform::EqualsNoCase(std::string_view(name).substr(dot), ".dic")) {
    // The matched extension is four characters long, so this replaces it with ".aff" whatever the
    // case of ".dic" was.
    std::string aff = path.substr(0, path.size() - 4) + ".aff";
    if (platform::FileExists(aff) && platform::FileExists(path))
      return FoundDictionary{FoundDictionary::Kind::kHunspell, aff, path};
  }
  return FoundDictionary{FoundDictionary::Kind::kWordList, path, {}};
}

}  // namespace zev::eflnl26w
