// The engine profile ("/PROFILE="): thresholds of the rules and rules turned
// off. A profile is a small text file that starts with its format line:
//
//   #plainwise-profile 1
//   long-sentence = 25      words; a longer sentence is LONG
//   noun-string = 4         nouns in a row that make a NOTECH finding
//   parse-words = 40        longer sentences are checked without the parser
//   parse-seconds = 1       time the parser may spend on one sentence
//   spelling = en_US        Hunspell dictionary
//   off = PASS SIMPLEPASS   rules not to check
#pragma once

#include <bitset>
#include <string>

#include "zev/plainwise/rule_table.h"

namespace zev::intrnplw {

struct Profile {
  int longSentence = 25;
  int nounString = 4;
  int parseWords = 40;
  int parseSeconds = 1;
  std::string spelling = "en_US";
  std::bitset<plainwise::kRuleCount> off;

  bool Checks(plainwise::Rule rule) const { return !off.test(static_cast<std::size_t>(rule)); }
};

// An empty name gives the defaults. A name without a directory part that is
// not a file here is looked for among the shipped profiles (with or without
// ".prf"). False with the reason when the profile cannot be read or is not one.
bool LoadProfile(const std::string& name, const std::string& dataDirectory, Profile* profile,
                 std::string* error);

bool ParseProfile(const std::string& text, Profile* profile, std::string* error);

}  // namespace zev::intrnplw
