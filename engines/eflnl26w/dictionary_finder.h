// Where a dictionary name leads: a Hunspell dictionary (NAME.aff and
// NAME.dic) or a word list, found in the engine's search path and then in
// the system's Hunspell directories.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zev::eflnl26w {

struct FoundDictionary {
  enum class Kind { kHunspell, kWordList };
  Kind kind;
  std::string path;     // the .aff of a Hunspell dictionary, else the word list
  std::string dicPath;  // the .dic of a Hunspell dictionary
};

// The directories of a search path ("dir;dir;..."), empty entries left out.
std::vector<std::string> SearchDirectories(const std::string& searchPath);

// $DICPATH (":"-separated), then /usr/share/hunspell, /usr/share/myspell and
// /usr/share/myspell/dicts.
std::vector<std::string> SystemHunspellDirectories();

// A name without an extension, or ending in ".dic" or ".aff", names a
// Hunspell dictionary: the first directory of the search path, then of the
// system's directories, that holds both files. Failing that, a name is a word
// list in a directory of the search path. Names match exactly or, where no
// file matches exactly, without regard to letter case. A name with a
// directory part finds nothing.
std::optional<FoundDictionary> FindDictionary(const std::string& name,
                                              const std::string& searchPath);

// The same for a path: PATH.aff beside a PATH.dic is a Hunspell dictionary,
// anything else a word list (which need not exist yet).
FoundDictionary DictionaryAtPath(const std::string& path);

}  // namespace zev::eflnl26w
