/*
 * Makes English verb forms and noun plurals from spelling rules, using the Language tables for
 * irregular forms and the Speller to tell which bases exist. VerbBase runs the rules backwards. It
 * looks in the irregular tables first, then cuts endings, and keeps a candidate only when the
 * forward rule (IngForm, Participle or ThirdPerson) gives back the same form and the speller knows
 * the candidate. Participle and IngForm share Doubles; ThirdPerson and Plural share AddS. The case
 * helpers change only ASCII letters.
 */
#include "morphology.h"

namespace zev::intrnplw {
namespace {

bool EndsWith(const std::string& s, const char* tail) {
  std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// y is not a vowel here, so in "copy" the y follows a consonant.
bool IsVowel(char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// A short word ending consonant-vowel-consonant doubles its last letter
// ("set" -> "setting", "stop" -> "stopped"); four letters only after two
// consonants ("open" -> "opening"). w, x and y never double.
bool Doubles(const std::string& base) {
  std::size_t n = base.size();
  // Words of five or more letters never double: "visit" gives "visiting".
  if (n < 3 || n > 4) return false;
  char last = base[n - 1];
  bool cvc = !IsVowel(last) && last != 'w' && last != 'x' && last != 'y' && IsVowel(base[n - 2]) &&
             !IsVowel(base[n - 3]);
  return cvc && (n == 3 || !IsVowel(base[0]));
}

}  // namespace

std::string MatchInitialCase(const std::string& word, const std::string& model) {
  if (word.empty() || model.empty()) return word;
  std::string out = word;
  // Lowering is skipped when the second letter is also a capital, as in "PDF", and for "I". A
  // difference of 32 is the ASCII case step.
  if (model[0] >= 'A' && model[0] <= 'Z' && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 32);
  else if (model[0] >= 'a' && model[0] <= 'z' && out[0] >= 'A' && out[0] <= 'Z' &&
           !(out.size() > 1 && out[1] >= 'A' && out[1] <= 'Z') && out != "I")
    out[0] = static_cast<char>(out[0] + 32);
  return out;
}

std::string Capitalize(const std::string& word) {
  std::string out = word;
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
  return out;
}

std::string Morphology::VerbBase(const std::string& form) const {
  // An irregular base is its own base; participleBase and pastBase map irregular forms to their
  // bases.
  if (language_.irregular.count(form)) return form;
  if (auto it = language_.participleBase.find(form); it != language_.participleBase.end())
    return it->second;
  if (auto it = language_.pastBase.find(form); it != language_.pastBase.end()) return it->second;
  // Candidates by cutting the ending; a candidate counts when the speller
  // knows it and the rules make the form back from it ("setting" from "set",
  // not from "sett"; "installing" from "install", not from "instal").
  std::string best;
  auto tryBase = [&](std::size_t cut, const char* add,
                     std::string (Morphology::*make)(const std::string&) const) {
    // The first candidate that passes wins, so the order of the calls below matters. At least two
    // letters must remain before `add` is appended.
    if (!best.empty() || form.size() <= cut + 1) return;
    std::string candidate = form.substr(0, form.size() - cut) + add;
    if ((this->*make)(candidate) == form && Known(candidate)) best = candidate;
  };
  if (EndsWith(form, "ing")) {
    // "setting": cutting 4 gives "set", and IngForm("set") doubles to "setting", so it is taken.
    // "installing": "instal" makes "instaling" and is refused; cutting 3 gives "install".
    tryBase(4, "", &Morphology::IngForm);
    tryBase(3, "", &Morphology::IngForm);
    // "configuring": "configur" does give the form back but must also be known to the speller;
    // "configure" drops its e and matches.
    tryBase(3, "e", &Morphology::IngForm);
    // "lying": cutting 4 and adding "ie" gives "lie", and IngForm turns "ie" into "ying".
    tryBase(4, "ie", &Morphology::IngForm);
  } else if (EndsWith(form, "ed")) {
    // "stopped" comes from "stop" by cutting 3, "deleted" from "delete" by cutting 1, and "copied"
    // from "copy" by cutting 3 and adding y.
    tryBase(3, "", &Morphology::Participle);
    tryBase(2, "", &Morphology::Participle);
    tryBase(1, "", &Morphology::Participle);
    tryBase(3, "y", &Morphology::Participle);
  } else if (EndsWith(form, "s") && !EndsWith(form, "ss")) {
    // "reads" by cutting 1, "pushes" by cutting 2, "copies" by cutting 3 and adding y.
    tryBase(1, "", &Morphology::ThirdPerson);
    tryBase(2, "", &Morphology::ThirdPerson);
    tryBase(3, "y", &Morphology::ThirdPerson);
  }
  // No ending: a base form when the speller knows it.
  if (best.empty() && Known(form)) best = form;
  return best;
}

// The -s ending of verbs and nouns alike: "pushes", "copies", "reads".
static std::string AddS(const std::string& word) {
  if (EndsWith(word, "s") || EndsWith(word, "x") || EndsWith(word, "z") || EndsWith(word, "ch") ||
      EndsWith(word, "sh"))
    return word + "es";
  // A consonant before y gives "ies"; a vowel before it, as in "play", gives a plain "s".
  if (word.size() > 1 && word.back() == 'y' && !IsVowel(word[word.size() - 2]))
    return word.substr(0, word.size() - 1) + "ies";
  return word + "s";
}

std::string Morphology::ThirdPerson(const std::string& base) const {
  if (base == "be") return "is";
  if (base == "have") return "has";
  // Gives "does" and "goes".
  if (base == "do" || base == "go") return base + "es";
  return AddS(base);
}

std::string Morphology::Participle(const std::string& base) const {
  if (auto it = language_.irregular.find(base); it != language_.irregular.end())
    return it->second.participle;
  if (EndsWith(base, "e")) return base + "d";
  if (base.size() > 1 && base.back() == 'y' && !IsVowel(base[base.size() - 2]))
    return base.substr(0, base.size() - 1) + "ied";
  if (Doubles(base)) return base + base.back() + "ed";
  return base + "ed";
}

std::string Morphology::Past(const std::string& base) const {
  if (auto it = language_.irregular.find(base); it != language_.irregular.end())
    return it->second.past;
  // A regular past is the same as its participle.
  return Participle(base);
}

std::string Morphology::IngForm(const std::string& base) const {
  if (EndsWith(base, "ie")) return base.substr(0, base.size() - 2) + "ying";
  // "make" gives "making", but "see", "dye", "hoe" and "be" keep their e.
  if (EndsWith(base, "e") && !EndsWith(base, "ee") && !EndsWith(base, "ye") &&
      !EndsWith(base, "oe") && base != "be")
    return base.substr(0, base.size() - 1) + "ing";
  if (Doubles(base)) return base + base.back() + "ing";
  return base + "ing";
}

std::string Morphology::Plural(const std::string& noun) const {
  return AddS(noun);
}

bool Morphology::LooksLikeParticiple(const std::string& lower) const {
  if (language_.participleBase.count(lower)) return true;
  // Words of four letters or fewer, such as "need" or "shed", never count by form.
  return lower.size() > 4 && EndsWith(lower, "ed") && !VerbBase(lower).empty();
}

}  // namespace zev::intrnplw
