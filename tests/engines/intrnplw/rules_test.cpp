// Tables of sentences per rule: the findings the engine must give (rule,
// marked text, first proposal) and sentences where a rule must stay quiet.
#include <gtest/gtest.h>

#include "checker_support.h"

namespace zev::intrnplw::test {
namespace {

// One finding a sentence must produce. `rule` is the id as `RuleId` prints it, and `marked` is the
// writer's text that the message quotes.
struct Expected {
  const char* text;
  const char* rule;
  const char* marked;
  // The first replacement proposal, "+X" for an insertion of X, "" for
  // none, null when any will do.
  const char* proposal;
};

// A sentence on which the named rule must give no finding; other rules may still fire on it.
struct Quiet {
  const char* text;
  const char* rule;
};

// Renders every finding as [RULE: message], so a failed expectation shows everything the engine
// reported for the sentence.
std::string Describe(const std::vector<LineFinding>& findings) {
  std::string out;
  for (const LineFinding& f : findings)
    out += std::string(" [") + plainwise::RuleId(f.rule) + ": " + f.message + "]";
  return out;
}

// Checks each case under the given profile and user words, which default to an empty profile and
// no words. A case passes when at least one finding has the same rule id and marked text. The
// proposal is compared only for those findings, and only when it is not null.
void ExpectFindings(const std::vector<Expected>& cases, const Profile& profile = {},
                    const UserWords& words = {}) {
  for (const Expected& c : cases) {
    std::vector<LineFinding> findings = Check(c.text, profile, words);
    bool matched = false;
    for (const LineFinding& f : findings) {
      if (std::string(plainwise::RuleId(f.rule)) != c.rule) continue;
      MessageParts parts = SplitMessage(f.message);
      if (parts.marked != c.marked) continue;
      // An insertion wins and gets a leading +; otherwise the first replacement is used, or an
      // empty string when there is none. So "+," means insert a comma and "" means no proposal.
      std::string proposal = !parts.insertion.empty()     ? "+" + parts.insertion
                             : parts.replacements.empty() ? std::string()
                                                          : parts.replacements.front();
      // Every matching finding's proposal is checked, so two findings with the same rule and
      // marked text must agree on it.
      if (c.proposal) {
        EXPECT_EQ(proposal, c.proposal) << c.text;
      }
      matched = true;
    }
    EXPECT_TRUE(matched) << c.rule << " \"" << c.marked << "\" in: " << c.text
                         << "\n  found:" << Describe(findings);
  }
}

// Fails on any finding of the named rule, whatever text it marks; findings of other rules are
// ignored.
void ExpectQuiet(const std::vector<Quiet>& cases, const Profile& profile = {},
                 const UserWords& words = {}) {
  for (const Quiet& c : cases) {
    std::vector<LineFinding> findings = Check(c.text, profile, words);
    for (const LineFinding& f : findings)
      EXPECT_NE(std::string(plainwise::RuleId(f.rule)), c.rule)
          << c.text << "\n  found:" << Describe(findings);
  }
}

TEST(Rules, WordLists) {
  // Each list-driven rule replaces a fixed word or phrase, and the proposal keeps the capital of
  // the writer's first word. For example, "Don't" becomes "Do not" and "Simply click" becomes
  // "Click".
  ExpectFindings({
      {"Use a short name, e.g. the host name.", "ABBR", "e.g.", "for example"},
      {"Send the file via the network.", "ABBR", "via", "through"},
      {"Don't remove the cover.", "CONTRACT", "Don't", "Do not"},
      {"The program can\x92t find the file.", "CONTRACT", "can\x92t", "cannot"},
      {"The tool fixes a lot of problems.", "SLANG", "a lot of", "many"},
      {"The server may restart.", "R_WORDS", "may", "can"},
      {"Simply click OK.", "X_WORDS", "Simply click", "Click"},
      {"The setup is very easy.", "X_WORDS", "very easy", "easy"},
      {"Please wait.", "X_WORDS", "Please wait", "Wait"},
      {"Utilize the wizard.", "CVWORD", "Utilize", "Use"},
      {"Click Save in order to keep the changes.", "CVWORD", "in order to", "to"},
      {"The tool shows real time data.", "MISSHYPHEN", "real time", "real-time"},
      {"Double click the icon.", "MISSHYPHEN", "Double click", "Double-click"},
      {"Wait for a 10 second delay.", "MISSHYPHEN", "10 second", "10-second"},
  });
  // The same words stay quiet in other roles: "real time" with no noun after it, a number before a
  // plural noun, and a capitalized "May".
  ExpectQuiet({
      {"The data arrives in real time.", "MISSHYPHEN"},
      {"Wait for 10 seconds.", "MISSHYPHEN"},
      {"Click OK.", "SLANG"},
      {"The meeting is in May.", "R_WORDS"},
      {"The server restarts.", "CONTRACT"},
  });
}

TEST(Rules, Tokens) {
  // AN goes by the sound of the next word, not its first letter: "hour" and "8-bit" take an, while
  // "user" and "USB" take a. An empty proposal means the finding offers no replacement, as for the
  // double negation that spans "cannot start the job without".
  ExpectFindings({
      {"Select the file(s) to delete.", "PLUR", "file(s)", "files"},
      {"Select the box(es).", "PLUR", "box(es)", "boxes"},
      {"Delete the log and/or the cache.", "ANDOR", "and/or", "or"},
      {"Click the the button.", "DUPWORD", "the the", "the"},
      {"Enter a address.", "AN", "a", "an"},
      {"It takes a hour.", "AN", "a", "an"},
      {"Open an user account.", "AN", "an", "a"},
      {"Connect an USB cable.", "AN", "an", "a"},
      {"Use a 8-bit code page.", "AN", "a", "an"},
      {"The new version is more faster.", "ADJCOMP", "more faster", "faster"},
      {"This is the most simple method.", "ADJCOMP", "most simple", "simplest"},
      {"It is not unusual for the disk to fill up.", "DOUBLENEG", "not unusual", "usual"},
      {"You cannot start the job without no license.", "DOUBLENEG", "cannot start the job without",
       ""},
      {"Send the report to the manager and I.", "PRONCASE", "I", "me"},
      {"Me and the operator tested the backup.", "PRONCASE", "Me", "I"},
      {"Select the log and the report or the archive.", "COORD1", "log and the report or the", ""},
  });
  // Sound decides here too, so "HDMI" and "unique" keep their article. "that that" is not a
  // duplicate word, and "either ... or" or "two or more" is not a mixed coordination.
  ExpectQuiet({
      {"Connect an HDMI cable.", "AN"},
      {"This is a unique name.", "AN"},
      {"It takes an hour.", "AN"},
      {"Use an 8-bit code page.", "AN"},
      {"The user that that program starts has no rights.", "DUPWORD"},
      {"The folder contains no files and no links.", "DOUBLENEG"},
      {"The manager and I tested the backup.", "PRONCASE"},
      {"Select two or more files.", "COORD1"},
      {"Select either the log or the report.", "COORD1"},
      {"This is the most important step.", "ADJCOMP"},
  });
}

TEST(Rules, SpellingAndAcronyms) {
  // A misspelling proposes the correction with the writer's capital kept. An acronym with no
  // expansion in the sentence is marked with no proposal.
  ExpectFindings({
      {"Recieve the file.", "UNKNOWN", "Recieve", "Receive"},
      {"Configure the DNS server.", "ACRO", "DNS", ""},
  });
  // An acronym spelled out in parentheses in the same sentence is not reported, nor is PDF.
  ExpectQuiet({
      {"Open the filesystem.", "UNKNOWN"},           // the engine's technical words
      {"Run setup.exe from C:\\tools.", "UNKNOWN"},  // code is not spelled
      {"The JavaScript code runs.", "UNKNOWN"},
      {"Configure the Domain Name System (DNS) server.", "ACRO"},
      {"Save the file as a PDF document.", "ACRO"},
  });
  // The writer's own words: a term file and a dictionary.
  UserWords words;
  // Adding the words makes the engine accept the term's spelling and know the acronym.
  AddUserWord("Zevhost", &words);
  AddUserWord("LDAP", &words);
  ExpectQuiet(
      {{"Start Zevhost now.", "UNKNOWN"}, {"The LDAP directory stores the accounts.", "ACRO"}}, {},
      words);
  // With the default empty words the same sentence must be reported, which shows that the quiet
  // result above came from the added term.
  ExpectFindings({{"Start Zevhost now.", "UNKNOWN", "Zevhost", nullptr}});
}

TEST(Rules, SentenceShape) {
  Profile shortSentences;
  // With a limit of 5 words the nine-word sentence counts as long: the whole sentence is marked
  // and nothing is proposed. Under the default profile it stays quiet.
  shortSentences.longSentence = 5;
  ExpectFindings({{"The server writes a log entry for every request.", "LONG",
                   "The server writes a log entry for every request.", ""}},
                 shortSentences);
  ExpectQuiet({{"The server writes a log entry for every request.", "LONG"}});
  // Punctuation findings mark the single character to change, such as "." with "?" for questions
  // or ":" before "the following". A missing period marks the last word and proposes that word
  // with the period added.
  ExpectFindings({
      {"the server restarts after the update.", "CAPINI", "the", "The"},
      {"The server restarts after the update", "PERIOD", "update", "update."},
      {"Is the server running.", "QUEST", ".", "?"},
      {"How do I change my password.", "QUEST", ".", "?"},
      {"Do the following.", "LISTINTRO", ".", ":"},
  });
  // A first word with inner capitals is not flagged. Neither are lines without a final period that
  // start with an -ing form or an imperative, a "How to" title, or an imperative starting with
  // "Do".
  ExpectQuiet({
      {"iPhone users can install the app.", "CAPINI"},
      {"Installing the software", "PERIOD"},
      {"Configure the printer", "PERIOD"},
      {"How to change your password.", "QUEST"},
      {"Do not remove the cover.", "QUEST"},
      {"Do this first.", "QUEST"},
      {"The package includes the following items:", "LISTINTRO"},
  });
}

TEST(Rules, Passives) {
  // PASS marks only the verb group and proposes nothing. SIMPLEPASS needs a by-phrase naming the
  // doer and proposes the active sentence. It keeps a modal, and it swaps pronoun case, so "by
  // them" becomes "They" and the subject "It" becomes "it".
  ExpectFindings({
      {"The file is deleted.", "PASS", "is deleted", ""},
      {"The cover must be removed before you clean the fan.", "PASS", "must be removed", ""},
      {"The update has been installed on all computers.", "PASS", "has been installed", ""},
      {"The configuration file is read by the server when it starts.", "SIMPLEPASS",
       "The configuration file is read by the server", "The server reads the configuration file"},
      {"The files are checked by the virus scanner.", "SIMPLEPASS",
       "The files are checked by the virus scanner", "The virus scanner checks the files"},
      {"The file was written by the compiler.", "SIMPLEPASS",
       "The file was written by the compiler", "The compiler wrote the file"},
      {"The file must be installed by the administrator.", "SIMPLEPASS",
       "The file must be installed by the administrator",
       "The administrator must install the file"},
      {"It is read by them.", "SIMPLEPASS", "It is read by them", "They read it"},
      {"The customer is informed by mail.", "PASS", "is informed", ""},
  });
  // "by default" is not taken as a doer, so no active form is proposed. A predicative adjective
  // such as "ready" is not a passive.
  ExpectQuiet({
      {"The file is ready.", "PASS"},
      {"The server reads the file.", "PASS"},
      {"The list is sorted by default.", "SIMPLEPASS"},
  });
}

TEST(Rules, AgreementAndSubjects) {
  // AGREE marks the verb and proposes the form of the other number. The head noun before "of"
  // decides, so "list of users" is singular; after "There is", the noun that follows decides.
  ExpectFindings({
      {"The list of users are shown.", "AGREE", "are", "is"},
      {"The files was deleted by the system.", "AGREE", "was", "were"},
      {"There is three files in the folder.", "AGREE", "is", "are"},
      {"The server restart every night.", "AGREE", "restart", "restarts"},
      {"Displays the list of users.", "MISSUBJ", "Displays", ""},
      {"Is used to configure the server.", "MISSUBJ", "Is", ""},
  });
  // MISSUBJ stays quiet on an imperative base form, on a sentence with a subject, and on a
  // question ending with "?".
  ExpectQuiet({
      {"The list of users is shown.", "AGREE"},
      {"Display the list of users.", "MISSUBJ"},
      {"Users can change the password.", "MISSUBJ"},
      {"Is the file open?", "MISSUBJ"},
  });
}

TEST(Rules, Phrases) {
  // An insertion is marked at the word or space it goes in front of. So THAT marks "the" with
  // "+that", and CONJCOM marks " and" with "+," for the serial comma.
  ExpectFindings({
      {"Check the user interface configuration file location.", "NOTECH",
       "user interface configuration file location", ""},
      {"This is the printer that I sent the document to.", "PREPEND", "to", ""},
      {"Make sure the server is running.", "THAT", "the", "+that"},
      {"The location of the file of the configuration of the server is wrong.", "MANYPREPS",
       "The location of the file of the configuration of the server", ""},
      {"To install and configuring the server, use the wizard.", "CFEAS", "configuring",
       "configure"},
      {"Delete the old files and folders.", "COORD2", "old files and folders",
       "old files and old folders"},
      {"Select the files, folders and links.", "CONJCOM", " and", "+,"},
  });
  // Adding the whole noun string as a user term silences NOTECH for it.
  UserWords terms;
  AddUserWord("user interface configuration file location", &terms);
  ExpectQuiet({{"Check the user interface configuration file location.", "NOTECH"}}, {}, terms);
  // A particle such as "in to" or "off" is not a stranded preposition. A list that already has the
  // serial comma, or a comma between clauses, is left alone.
  ExpectQuiet({
      {"Open the configuration file.", "NOTECH"},
      {"Log in to the console.", "PREPEND"},
      {"Turn the power off.", "PREPEND"},
      {"Make sure that the server is running.", "THAT"},
      {"The tool lets you create, edit and delete files.", "CFEAS"},
      {"Delete the old files and the empty folders.", "COORD2"},
      {"Select the files, folders, and links.", "CONJCOM"},
      {"If the disk is full, the server and the client stop.", "CONJCOM"},
  });
}

TEST(Rules, Clauses) {
  // SCOMMA marks the space and first word of the main clause after an introductory clause, and
  // proposes inserting a comma. SPLICE proposes a semicolon in place of the comma between two
  // clauses.
  ExpectFindings({
      {"If you press the key the system restarts.", "SCOMMA", " the", "+,"},
      {"When the server restarts the client reconnects.", "SCOMMA", " the", "+,"},
      {"The server stops and the client waits for a response.", "CLAUCOM", " and", ""},
      {"Click OK, the dialog closes.", "SPLICE", ",", ";"},
      {"After installing the software, the computer restarts.", "NONFINWARN",
       "After installing the software", ""},
  });
  // These findings are avoided by a comma already present, a subordinate clause at the end, a
  // subject shared across "and", or an imperative main clause.
  ExpectQuiet({
      {"If you press the key, the system restarts.", "SCOMMA"},
      {"The system restarts if you press the key.", "SCOMMA"},
      {"The server stops, and the client waits.", "CLAUCOM"},
      {"The server stops and waits for a response.", "CLAUCOM"},
      {"Select the file and the folder.", "CLAUCOM"},
      {"When the disk is full, the backup stops.", "SPLICE"},
      {"After installing the software, restart the computer.", "NONFINWARN"},
      {"To save the file, click Save.", "NONFINWARN"},
  });
}

TEST(Rules, ProfileTurnsRulesOff) {
  Profile profile;
  std::string error;
  // The profile turns off two rules, and the sentence below, which holds both a contraction and a
  // passive, must then give neither.
  ASSERT_TRUE(ParseProfile("#plainwise-profile 1\noff = PASS CONTRACT\n", &profile, &error))
      << error;
  ExpectQuiet({{"Don't worry if the file is deleted.", "PASS"},
               {"Don't worry if the file is deleted.", "CONTRACT"}},
              profile);
}

// Positions are those of the engine line, and the marked text is the
// writer's: elements inside it carry their tag's own text.
TEST(Rules, FindingsStandAtTheirPlaceInTheEngineLine) {
  // The orig attributes hold the writer's tags. The finding's start and end index this raw line,
  // so the span must land on the words even with elements around them.
  std::string line =
      "<p orig=\":p.\">Click <hilit orig=\":hp1.\">the the</hilit orig=\":ehp1.\"> button.";
  std::vector<LineFinding> findings = Check(line);
  ASSERT_EQ(findings.size(), 1u) << Describe(findings);
  const LineFinding& f = findings[0];
  EXPECT_EQ(f.rule, plainwise::Rule::DupWord);
  EXPECT_EQ(line.substr(f.start, f.end - f.start), "the the");
  EXPECT_EQ(SplitMessage(f.message).marked, "the the");

  // With an element between the two words, the span covers the element ("the<hilit orig=...>
  // the"), while the quoted text reads "the:hp1. the".
  std::string across = "Click the<hilit orig=\":hp1.\"> the button.";
  findings = Check(across);
  ASSERT_EQ(findings.size(), 1u) << Describe(findings);
  EXPECT_EQ(across.substr(findings[0].start, findings[0].end - findings[0].start),
            "the<hilit orig=\":hp1.\"> the");
  EXPECT_EQ(SplitMessage(findings[0].message).marked, "the:hp1. the");
}

TEST(Rules, VariablesStandForWordsAndAreNotChecked) {
  // The var element stands for a word, so this line reads as a complete sentence with no findings.
  std::string line = "Start <var orig=\"&prod;\"> and wait.";
  std::vector<LineFinding> findings = Check(line);
  EXPECT_TRUE(findings.empty()) << Describe(findings);
  // Other rules may still fire on this sentence; the loop only rules out a spelling finding for
  // the variable.
  findings = Check("The <var orig=\"&prod;\"> server are stopped.");
  for (const LineFinding& f : findings) EXPECT_NE(f.rule, plainwise::Rule::Unknown);
}

}  // namespace
}  // namespace zev::intrnplw::test
