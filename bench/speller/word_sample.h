// The word list of the speller benchmarks: words of the installed American
// English Hunspell dictionary, and a misspelling made from each.
#pragma once

#include <string>
#include <vector>

namespace zev::bench {

inline constexpr const char* kEnglishAff = "/usr/share/hunspell/en_US.aff";
inline constexpr const char* kEnglishDic = "/usr/share/hunspell/en_US.dic";

// `count` words spread evenly over the dictionary (its stems, flags cut off),
// followed by one misspelling of each: a letter dropped, doubled, swapped
// with its neighbour or changed, chosen by a fixed seed. Empty when the
// dictionary is not installed.
std::vector<std::string> EnglishSample(std::size_t count);

}  // namespace zev::bench
