// The engine with its real data (compiled word lists, Hunspell, Link
// Grammar), loaded once per test program, and a reader of finding messages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "checker.h"
#include "language.h"
#include "parser.h"
#include "profile.h"
#include "speller.h"
#include "user_words.h"

namespace zev::intrnplw::test {

struct EngineParts {
  Language language;
  std::unique_ptr<Speller> speller;
  std::unique_ptr<Parser> parser;
};

EngineParts& RealEngine();

// A checker over the real engine that owns its profile and words.
struct RealChecker {
  explicit RealChecker(UserWords userWords = {}, Profile settings = {});
  Profile profile;
  UserWords words;
  Checker checker;
};

// The findings of one text, checked as one engine line.
std::vector<LineFinding> Check(const std::string& text, const Profile& profile = {},
                               const UserWords& words = {});

struct MessageParts {
  std::string description, marked;
  std::vector<std::string> replacements;
  std::string insertion;
};

// Splits a message by its markers: description &%1 marked &%2 proposals.
MessageParts SplitMessage(const std::string& message);

}  // namespace zev::intrnplw::test
