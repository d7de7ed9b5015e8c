/*
 * Reads an engine profile from text. ParseProfile checks the format line, then reads key = value
 * lines, checking the range of each number and each rule id, and writes the values into Profile.
 * LoadProfile resets the profile to its defaults, turns the name into a path, reads the file and
 * parses it. A key that does not appear keeps its default. A repeated key overwrites the earlier
 * value, except "off", whose bits add up.
 */
#include "profile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "language.h"
#include "zev/platform/file_ops.h"

namespace zev::intrnplw {
namespace {

// Compared after trimming, so a trailing CR or blank still matches.
constexpr std::string_view kFormatLine = "#plainwise-profile 1";

std::string Trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// from_chars takes no leading blank or '+'. The whole value must be used, so "25 words" fails. On
// a failure *out keeps its old value.
bool ReadNumber(const std::string& value, int low, int high, int* out) {
  int n = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size() || n < low || n > high) return false;
  *out = n;
  return true;
}

}  // namespace

bool ParseProfile(const std::string& text, Profile* profile, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The first line is checked before '#' is stripped, because the format line itself starts with
    // '#'.
    if (number == 1) {
      if (Trim(line) != kFormatLine) {
        *error = "not a profile: the first line must be \"" + std::string(kFormatLine) + "\"";
        return false;
      }
      continue;
    }
    std::size_t hash = line.find('#');
    // Without a '#', substr(0, npos) keeps the whole line, so a value can never contain '#'.
    std::string content = Trim(line.substr(0, hash));
    if (content.empty()) continue;
    std::size_t eq = content.find('=');
    if (eq == std::string::npos) {
      *error = "line " + std::to_string(number) + ": expected key = value";
      return false;
    }
    std::string key = Trim(content.substr(0, eq));
    std::string value = Trim(content.substr(eq + 1));
    bool ok = true;
    if (key == "long-sentence") {
      ok = ReadNumber(value, 5, 500, &profile->longSentence);
    } else if (key == "noun-string") {
      ok = ReadNumber(value, 2, 20, &profile->nounString);
    } else if (key == "parse-words") {
      ok = ReadNumber(value, 0, 200, &profile->parseWords);
    } else if (key == "parse-seconds") {
      ok = ReadNumber(value, 1, 60, &profile->parseSeconds);
    } else if (key == "spelling") {
      profile->spelling = value;
      // The value is stored before it is checked; a bad value still ends the parse with false.
      ok = !value.empty() && value.find('/') == std::string::npos;
    } else if (key == "off") {
      // An empty value turns nothing off; bits set by earlier "off" lines stay set.
      for (const std::string& id : SplitWords(value)) {
        if (!plainwise::IsRuleId(id)) {
          *error = "line " + std::to_string(number) + ": no rule \"" + id + "\"";
          return false;
        }
        profile->off.set(static_cast<std::size_t>(plainwise::RuleOfId(id)));
      }
    } else {
      *error = "line " + std::to_string(number) + ": unknown key \"" + key + "\"";
      return false;
    }
    if (!ok) {
      *error = "line " + std::to_string(number) + ": bad value for " + key;
      return false;
    }
  }
  // Zero only when the text has no line at all; a file with only the format line is valid and
  // gives the defaults.
  if (number == 0) {
    *error = "not a profile: the file is empty";
    return false;
  }
  return true;
}

bool LoadProfile(const std::string& name, const std::string& dataDirectory, Profile* profile,
                 std::string* error) {
  *profile = Profile{};
  if (name.empty()) return true;
  std::string path = name;
  if (!platform::FileExists(path) && name.find('/') == std::string::npos) {
    // "strict" is tried as dataDirectory/profiles/strict and then as strict.prf. If neither
    // exists, path stays the bare name and the open below fails.
    for (std::string candidate : {name, name + ".prf"}) {
      std::string shipped = dataDirectory + "/profiles/" + candidate;
      if (platform::FileExists(shipped)) {
        path = shipped;
        break;
      }
    }
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = name + ": " + std::strerror(errno);
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!ParseProfile(text, profile, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace zev::intrnplw
