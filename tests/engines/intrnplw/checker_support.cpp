/*
 * Builds the engine parts once for all tests and offers helpers that check a text as one engine
 * line and split a finding message at its markers. Every RealChecker shares the one language,
 * speller and parser held by RealEngine.
 */
#include "checker_support.h"

#include <gtest/gtest.h>

namespace zev::intrnplw::test {

EngineParts& RealEngine() {
  // Built on the first call and kept for the rest of the program; a part that fails to load is
  // reported as a test failure rather than stopping the program.
  static EngineParts* parts = [] {
    auto* p = new EngineParts;
    std::string error;
    std::optional<Lexicon> lexicon = Lexicon::Load(ZEV_PLW_LEXICON, &error);
    if (!lexicon || !BuildLanguage(*lexicon, &p->language, &error)) ADD_FAILURE() << error;
    std::string affix, dictionary;
    if (FindHunspellDictionary("en_US", &affix, &dictionary))
      p->speller = MakeHunspellSpeller(affix, dictionary, &error);
    if (!p->speller) ADD_FAILURE() << "en_US: " << error;
    p->parser = MakeLinkGrammarParser(&error);
    if (!p->parser) ADD_FAILURE() << error;
    return p;
  }();
  return *parts;
}

// The checker is handed this object's own profile and words, which are declared before it and so
// are constructed first.
RealChecker::RealChecker(UserWords userWords, Profile settings)
    : profile(std::move(settings)),
      words(std::move(userWords)),
      checker(RealEngine().language, *RealEngine().speller, *RealEngine().parser, profile, words) {}

std::vector<LineFinding> Check(const std::string& text, const Profile& profile,
                               const UserWords& words) {
  RealChecker real(words, profile);
  // A fresh checker and document state per call, so nothing carries over from one Check call to
  // the next.
  DocumentState document;
  return real.checker.CheckLine(ReadEngineLine(text), false, document);
}

// For "Twice.&%1the the&%2the" the description is "Twice.", the marked text "the the" and the only
// replacement "the"; without "&%1" the whole message is the description.
MessageParts SplitMessage(const std::string& message) {
  MessageParts parts;
  std::size_t one = message.find("&%1");
  parts.description = message.substr(0, one);
  if (one == std::string::npos) return parts;
  std::size_t two = message.find("&%2", one);
  parts.marked =
      message.substr(one + 3, two == std::string::npos ? std::string::npos : two - one - 3);
  if (two == std::string::npos) return parts;
  std::string rest = message.substr(two + 3);
  // A "&%4" after the second marker makes the text before it the insertion, and then no
  // replacements are read.
  std::size_t insertion = rest.find("&%4");
  if (insertion != std::string::npos) {
    parts.insertion = rest.substr(0, insertion);
    return parts;
  }
  std::size_t start = 0;
  // Replacements are separated by further "&%2" markers; empty pieces, such as one after a
  // trailing marker, are skipped.
  while (start <= rest.size()) {
    std::size_t next = rest.find("&%2", start);
    std::string part =
        rest.substr(start, next == std::string::npos ? std::string::npos : next - start);
    if (!part.empty()) parts.replacements.push_back(part);
    if (next == std::string::npos) break;
    start = next + 3;
  }
  return parts;
}

}  // namespace zev::intrnplw::test
