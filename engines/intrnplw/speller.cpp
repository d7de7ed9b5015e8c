/*
 * Puts a Hunspell-backed speller and a speller that accepts every word behind the Speller
 * interface, and finds a language's dictionary files. FindHunspellDictionary yields the affix and
 * dictionary paths that MakeHunspellSpeller takes. MakeHunspellSpeller then checks that both files
 * exist and that the loaded dictionary knows a common word before handing the speller over; on
 * failure it returns null with the reason in *error.
 */
#include "speller.h"

#include <hunspell/hunspell.hxx>

#include "zev/platform/file_ops.h"

namespace zev::intrnplw {
namespace {

class HunspellSpeller : public Speller {
 public:
  HunspellSpeller(const std::string& affix, const std::string& dictionary)
      : hunspell_(affix.c_str(), dictionary.c_str()) {}

  bool Knows(const std::string& word) override { return hunspell_.spell(word); }
  std::vector<std::string> Suggest(const std::string& word) override {
    return hunspell_.suggest(word);
  }
  std::vector<std::string> Stems(const std::string& word) override { return hunspell_.stem(word); }

 private:
  Hunspell hunspell_;
};

class NullSpeller : public Speller {
 public:
  // Accepts every word; its suggestions and stems are always empty.
  bool Knows(const std::string&) override { return true; }
  std::vector<std::string> Suggest(const std::string&) override { return {}; }
  std::vector<std::string> Stems(const std::string&) override { return {}; }
};

}  // namespace

std::unique_ptr<Speller> MakeHunspellSpeller(const std::string& affix,
                                             const std::string& dictionary, std::string* error) {
  // The affix file is checked first, so when both files are missing the error names the affix
  // file.
  for (const std::string* path : {&affix, &dictionary}) {
    if (!platform::FileExists(*path)) {
      *error = *path + ": spelling dictionary not found";
      return nullptr;
    }
  }
  auto speller = std::make_unique<HunspellSpeller>(affix, dictionary);
  // Hunspell loads silently; a dictionary it could not read knows no words.
  if (!speller->Knows("the")) {
    *error = dictionary + ": spelling dictionary cannot be read";
    return nullptr;
  }
  return speller;
}

std::unique_ptr<Speller> MakeNullSpeller() {
  return std::make_unique<NullSpeller>();
}

bool FindHunspellDictionary(const std::string& language, std::string* affix,
                            std::string* dictionary) {
  // An empty language, or one containing a slash or "..", is refused before any path is built, so
  // the name cannot lead out of the listed directories.
  if (language.empty() || language.find('/') != std::string::npos ||
      language.find("..") != std::string::npos)
    return false;
  // Directories are tried in order and the first one holding both files wins. For "en_US" the
  // first pair checked is /usr/share/hunspell/en_US.aff and /usr/share/hunspell/en_US.dic.
  for (const char* directory :
       {"/usr/share/hunspell", "/usr/share/myspell/dicts", "/usr/share/myspell"}) {
    std::string base = std::string(directory) + "/" + language;
    if (platform::FileExists(base + ".aff") && platform::FileExists(base + ".dic")) {
      *affix = base + ".aff";
      *dictionary = base + ".dic";
      return true;
    }
  }
  return false;
}

}  // namespace zev::intrnplw
