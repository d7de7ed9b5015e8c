/*
 * Generates a pseudo-random manual from fixed vocabularies. Writer draws every choice from one
 * seeded mt19937, builds sentences from ten weighted patterns and sometimes adds a slip.
 * TechnicalDocument strings these into headings, paragraphs and step lists until enough words are
 * counted, and tags don't count as words. Because each random draw happens in a fixed order, the
 * same seed and word count give the same lines on the same standard library.
 */
#include "technical_document.h"

#include <array>
#include <random>

namespace zev::bench {
namespace {

// Some nouns have two words; NounPhrase always puts "the" in front of them.
const std::vector<std::string> kNouns = {"server",
                                         "client",
                                         "database",
                                         "backup job",
                                         "printer",
                                         "log file",
                                         "user account",
                                         "network card",
                                         "configuration file",
                                         "installer",
                                         "service",
                                         "scheduler",
                                         "report",
                                         "firewall",
                                         "disk",
                                         "folder",
                                         "document",
                                         "driver",
                                         "update",
                                         "license",
                                         "console",
                                         "table",
                                         "queue",
                                         "message",
                                         "request",
                                         "connection",
                                         "password",
                                         "cable",
                                         "device",
                                         "archive",
                                         "certificate",
                                         "proxy server",
                                         "mail client",
                                         "web browser",
                                         "storage pool",
                                         "cluster node",
                                         "data file",
                                         "print job",
                                         "user group",
                                         "access list",
                                         "status bar",
                                         "main window",
                                         "toolbar",
                                         "error message",
                                         "time zone",
                                         "language setting",
                                         "port",
                                         "router",
                                         "switch",
                                         "monitor",
                                         "keyboard",
                                         "battery",
                                         "power supply",
                                         "fan",
                                         "sensor",
                                         "schedule",
                                         "index",
                                         "cache",
                                         "session",
                                         "token"};
const std::vector<std::string> kAdjectives = {
    "new",      "old",       "current",   "default",  "remote",   "local",  "secondary",
    "shared",   "encrypted", "temporary", "primary",  "empty",    "large",  "small",
    "damaged",  "active",    "inactive",  "first",    "last",     "next",   "previous",
    "selected", "required",  "optional",  "external", "internal", "public", "private"};
// The base form serves imperatives and "To ..." clauses, the third-person form serves statements,
// and the participle serves passives.
struct Verb {
  const char* base;
  const char* third;
  const char* participle;
};
const std::vector<Verb> kVerbs = {{"open", "opens", "opened"},
                                  {"close", "closes", "closed"},
                                  {"select", "selects", "selected"},
                                  {"copy", "copies", "copied"},
                                  {"delete", "deletes", "deleted"},
                                  {"restart", "restarts", "restarted"},
                                  {"install", "installs", "installed"},
                                  {"configure", "configures", "configured"},
                                  {"check", "checks", "checked"},
                                  {"update", "updates", "updated"},
                                  {"remove", "removes", "removed"},
                                  {"start", "starts", "started"},
                                  {"stop", "stops", "stopped"},
                                  {"save", "saves", "saved"},
                                  {"print", "prints", "printed"},
                                  {"export", "exports", "exported"},
                                  {"import", "imports", "imported"},
                                  {"connect", "connects", "connected"},
                                  {"enable", "enables", "enabled"},
                                  {"disable", "disables", "disabled"},
                                  {"verify", "verifies", "verified"},
                                  {"create", "creates", "created"},
                                  {"rename", "renames", "renamed"},
                                  {"move", "moves", "moved"},
                                  {"replace", "replaces", "replaced"},
                                  {"send", "sends", "sent"},
                                  {"read", "reads", "read"},
                                  {"write", "writes", "written"},
                                  {"load", "loads", "loaded"},
                                  {"lock", "locks", "locked"},
                                  {"unlock", "unlocks", "unlocked"},
                                  {"test", "tests", "tested"},
                                  {"monitor", "monitors", "monitored"},
                                  {"encrypt", "encrypts", "encrypted"},
                                  {"compress", "compresses", "compressed"},
                                  {"sort", "sorts", "sorted"}};
// These verbs are already in the third person and take no object, so they can end a "When ..."
// sentence right after a noun phrase.
const std::vector<std::string> kIntransitive = {"starts", "stops",   "fails",    "restarts",
                                                "ends",   "waits",   "responds", "closes",
                                                "runs",   "changes", "appears"};
const std::vector<std::string> kAdverbials = {"before you start the update",
                                              "after the job ends",
                                              "every night",
                                              "at startup",
                                              "in the main window",
                                              "on the second disk",
                                              "for each user",
                                              "within two minutes",
                                              "once a week",
                                              "during the installation",
                                              "from the command line",
                                              "in the settings dialog",
                                              "on the remote computer",
                                              "at the end of the day",
                                              "without a restart",
                                              "in the background",
                                              "with the default settings",
                                              "for the selected users",
                                              "on all cluster nodes",
                                              "in the order of their names"};
// Clauses used after "If" or "When", in lower case.
const std::vector<std::string> kConditions = {
    "the disk is full",         "the connection fails",
    "the password expires",     "the server does not respond",
    "the license is not valid", "the queue is empty",
    "the update fails",         "you change the settings",
    "the device has no power",  "the certificate expires",
    "the file is locked",       "a new user logs on"};

// All output depends on the order of calls on random_, so adding or reordering a draw changes the
// whole document that follows it.
class Writer {
 public:
  explicit Writer(std::uint32_t seed) : random_(seed) {}

  // Uniform in [0, n - 1]; callers pass the size of a non-empty vector or a positive constant.
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  template <typename T>
  const T& Any(const std::vector<T>& v) {
    return v[Pick(v.size())];
  }
  // Pick(100) gives 0 to 99, so Chance(40) is true for 40 of the 100 values.
  bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }

  // Always begins with a lowercase "the", for example "the shared log file of the printer", so
  // callers run Capital on it at the start of a sentence.
  std::string NounPhrase() {
    std::string np = "the ";
    if (Chance(40)) np += Any(kAdjectives) + " ";
    np += Any(kNouns);
    if (Chance(15)) np += " of the " + Any(kNouns);
    return np;
  }

  std::string Imperative() {
    const Verb& v = Any(kVerbs);
    std::string s = Capital(v.base) + " " + NounPhrase();
    if (Chance(50)) s += " " + Any(kAdverbials);
    return s + ".";
  }

  std::string Statement() {
    const Verb& v = Any(kVerbs);
    std::string s = Capital(NounPhrase()) + " " + v.third + " " + NounPhrase();
    if (Chance(50)) s += " " + Any(kAdverbials);
    return s + ".";
  }

  // Pick(10) weights the patterns: imperatives and statements each take 2 of 10 draws, and the
  // other six patterns take 1 each.
  std::string Sentence() {
    switch (Pick(10)) {
      case 0:
      case 1:
        return Imperative();
      case 2:
      case 3:
        return Statement();
      case 4:
        // Lower turns the imperative's capital back into lower case after the comma: "If the disk
        // is full, open the server."
        return "If " + Any(kConditions) + ", " + Lower(Imperative());
      case 5:
        return "When " + Any(kConditions) + ", " + NounPhrase() + " " + Any(kIntransitive) + ".";
      case 6: {
        const Verb& v = Any(kVerbs);
        // A passive sentence, with "is" or "must be" at even odds and an agent in 40% of cases.
        std::string s = Capital(NounPhrase()) + (Chance(50) ? " is " : " must be ") + v.participle;
        if (Chance(40)) s += " by " + NounPhrase();
        if (Chance(50)) s += " " + Any(kAdverbials);
        return s + ".";
      }
      case 7:
        return "You can " + Lower(Imperative());
      case 8:
        return "To " + std::string(Any(kVerbs).base) + " " + NounPhrase() + ", " +
               Lower(Imperative());
      // Joins two statements: pop_back drops the first statement's period, and the second
      // statement is lowered, so only one period remains at the end.
      default: {
        std::string s = Statement();
        s.pop_back();
        return s + (Chance(50) ? ", and " : " because ") + Lower(Statement());
      }
    }
  }

  // A writer's slip in about one sentence of eight.
  std::string WithSlip(std::string s) {
    // Chance(12) makes about one sentence in eight. Replace changes only the first match and
    // returns the sentence unchanged when there is no match, so a chosen slip does not always
    // alter the text.
    if (!Chance(12)) return s;
    switch (Pick(8)) {
      case 0:
        return Replace(s, " the ", " the the ");
      case 1:
        return Replace(s, "Do not", "Don't");
      case 2:
        return Replace(s, " the ", " a ");
      case 3:
        return Replace(s, "ed ", "d ");
      case 4:
        // Drops the final period.
        return s.substr(0, s.size() - 1);
      case 5:
        return Replace(s, " use ", " utilize ");
      case 6:
        return Replace(s, "configuration", "configuraton");
      default:
        return "Please " + Lower(s);
    }
  }

 private:
  static std::string Capital(std::string s) {
    // Only ASCII a to z is raised, by subtracting 32; anything else is left as it is.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
    return s;
  }
  static std::string Lower(std::string s) {
    // The first letter is lowered only when the second letter is not a capital, so "Open" becomes
    // "open" but a word such as "OK" keeps its case.
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z' && !(s.size() > 1 && s[1] >= 'A' && s[1] <= 'Z'))
      s[0] = static_cast<char>(s[0] + 32);
    return s;
  }
  static std::string Replace(std::string s, const std::string& from, const std::string& to) {
    std::size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  }
  std::mt19937 random_;
};

// Counts the starts of runs of non-space characters outside <...> tags. For "<li
// orig=\":li.\">Open the disk." the tag sets inWord false, the '>' ends the tag after inWord is
// computed, and 'O' begins the first of 3 words.
std::size_t CountWords(const std::string& line) {
  std::size_t words = 0;
  bool inWord = false, inTag = false;
  for (char c : line) {
    if (c == '<') inTag = true;
    if (!inTag && c != ' ' && !inWord) ++words;
    inWord = !inTag && c != ' ';
    if (c == '>') inTag = false;
  }
  return words;
}

}  // namespace

// The loop checks the total only between blocks, so the result usually runs past `words` by part
// of one block. A target of 0 returns no lines.
std::vector<std::string> TechnicalDocument(std::size_t words, std::uint32_t seed) {
  Writer w(seed);
  std::vector<std::string> lines;
  std::size_t total = 0;
  auto add = [&](std::string line) {
    total += CountWords(line);
    lines.push_back(std::move(line));
  };
  while (total < words) {
    add("<heading orig=\":h2.\">" + std::string(w.Chance(50) ? "Working with " : "About ") +
        w.NounPhrase() + "</heading orig=\":eh2.\">");
    // Each paragraph has 3 to 8 sentences.
    std::size_t paragraph = 3 + w.Pick(6);
    for (std::size_t i = 0; i < paragraph; ++i) {
      std::string s = w.WithSlip(w.Sentence());
      if (w.Chance(10)) {
        // An inline highlight around a word of the sentence.
        std::size_t space = s.find(' ');
        std::size_t next = s.find(' ', space + 1);
        if (space != std::string::npos && next != std::string::npos)
          s = s.substr(0, space + 1) + "<hilit orig=\":hp1.\">" +
              s.substr(space + 1, next - space - 1) + "</hilit orig=\":ehp1.\">" + s.substr(next);
      }
      add(s);
    }
    // In 40% of sections a step list follows, with 3 to 5 list items, each an imperative that
    // WithSlip never touches.
    if (w.Chance(40)) {
      add("Do the following steps:");
      std::size_t items = 3 + w.Pick(3);
      for (std::size_t i = 0; i < items; ++i) add("<li orig=\":li.\">" + w.Imperative());
    }
  }
  return lines;
}

}  // namespace zev::bench
