// What the commands share: option parsing with help, scripted answers, and
// finding folders and documents.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "commands.h"
#include "zev/platform/file_ops.h"

namespace zev::zevhost {

void Complain(const std::string& message) {
  std::fprintf(stderr, "zevhost: %s\n", message.c_str());
}

bool ParseCommandLine(int argc, char** argv, int first, const std::vector<std::string>& flags,
                      const std::vector<std::string>& options, const char* usage, Arguments* args,
                      int* exitCode) {
  std::vector<std::string> allFlags = flags;
  allFlags.push_back("help");
  *args = Arguments(argc, argv, first, allFlags);
  if (!args->ok()) {
    Complain(args->error());
    *exitCode = kExitUsage;
    return false;
  }
  if (args->Has("help")) {
    std::fputs(usage, stdout);
    *exitCode = 0;
    return false;
  }
  std::vector<std::string> known = allFlags;
  known.insert(known.end(), options.begin(), options.end());
  for (const std::string& unknown : args->Unknown(known)) {
    Complain("unknown option --" + unknown);
    std::fputs(usage, stderr);
    *exitCode = kExitUsage;
    return false;
  }
  return true;
}

bool ScriptedAnswers(const Arguments& args, std::vector<platform::BoxAnswer>* answers) {
  for (const std::string& answer : args.Values("answer")) {
    platform::BoxAnswer a;
    if (!platform::AnswerFromName(answer, &a)) {
      Complain("unknown answer \"" + answer + "\" (ok, cancel, yes, no, retry)");
      return false;
    }
    answers->push_back(a);
  }
  return true;
}

bool ResolveFolder(const std::string& name, std::string* folderPath) {
  std::string plain = name;
  if (plain.size() > 4 && plain.compare(plain.size() - 4, 4, ".F00") == 0)
    plain.resize(plain.size() - 4);
  if (!host::IsValidFolderName(plain)) {
    Complain("invalid folder name \"" + name + "\"");
    return false;
  }
  *folderPath = host::FolderPath(plain);
  if (!platform::DirectoryExists(*folderPath)) {
    Complain("no folder " + plain + " (" + *folderPath + "); zevhost folder create " + plain +
             " makes one");
    return false;
  }
  return true;
}

bool ResolveDocument(const std::string& folder, const std::string& document, OpenDocument* doc) {
  if (!ResolveFolder(folder, &doc->folderPath)) return false;
  doc->folderName = folder;
  if (!host::IsValidDocumentName(document) || document[0] == '.') {
    Complain("invalid document name \"" + document + "\"");
    return false;
  }
  if (!workbench::DocumentExists(doc->folderPath, document)) {
    Complain("folder " + folder + " has no document " + document + " (zevhost folder list " +
             folder + " shows its documents)");
    return false;
  }
  doc->name = document;
  doc->files = workbench::FilesOf(doc->folderPath, document);
  doc->properties = host::ReadDocumentProperties(doc->folderPath, document);
  if (doc->properties.markup.empty()) {
    Complain("document " + document + " has no markup (zevhost properties " + folder + " " +
             document + " --markup NAME sets one)");
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  content->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace zev::zevhost

namespace zev::zevhost {

bool LoadDocumentSegments(const OpenDocument& doc, const workbench::MarkupTable& table,
                          DocumentSegments* segments) {
  std::string source, target;
  if (!ReadWholeFile(doc.files.segmentedSource, &source)) {
    Complain("cannot read " + doc.files.segmentedSource);
    return false;
  }
  if (!ReadWholeFile(doc.files.segmentedTarget, &target)) {
    Complain("cannot read " + doc.files.segmentedTarget);
    return false;
  }
  segments->source = exits::ParseSegmentedText(source);
  segments->target = exits::ParseSegmentedText(target);
  segments->translated = workbench::ReadTranslatedSegments(doc.files);
  std::string error;
  if (!workbench::CollectUnits(table, segments->source, segments->target, segments->translated,
                               &segments->units, &error)) {
    Complain(doc.name + ": " + error);
    return false;
  }
  return true;
}

}  // namespace zev::zevhost
