// zevhost call LIBRARY ENTRY [FILE|TEXT ...] [options]
// Runs one entry point of an exit loaded by name and prints what it returned.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "commands.h"
#include "exit_session.h"
#include "terminal.h"
#include "zev/exits/document_path.h"
#include "zev/exits/exit_contract.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/library.h"
#include "zev/workbench/folder_lock.h"
#include "zev/zev_api_host.h"

namespace zev::zevhost {

const char* const kCallUsage =
    "usage: zevhost call LIBRARY ENTRY OPERANDS [options]\n"
    "\n"
    "Runs one entry point of an exit loaded by name and prints what it returned.\n"
    "  ZEVPRESEG2, ZEVPRESEG       SOURCE\n"
    "  ZEVPOSTSEG2, ZEVPOSTSEG     SEGSOURCE SEGTARGET\n"
    "  ZEVPOSTTM2, ZEVPOSTTM       SEGTARGET\n"
    "  ZEVPREUNSEG2, ZEVPREUNSEG   SEGMENTED\n"
    "  ZEVPOSTUNSEG2, ZEVPOSTUNSEG EXPORT\n"
    "  ZEVCHECKSEG                 SOURCE-SEGMENT-TEXT TARGET-TEXT\n"
    "options: --markup NAME  --mode TEXT  --extra TEXT  --check N (ZEVCHECKSEG)\n"
    "         --answer ok|cancel|yes|no|retry (repeatable)  --no-progress\n"
    "         --outside-folder (files need not lie in a .F00 folder)\n"
    "         --wait SECONDS (for the folder of the files, which is locked)\n";

namespace {

// How one known entry point is called: how many positional operands it takes, and whether those
// files must lie inside a .F00 folder.
struct EntryShape {
  const char* name;
  std::vector<const char*> operands;  // what the positional words are
  bool filesInFolder;                 // the exits read the folder layout from them
};

// Matched by exact name; an entry not listed is refused before any library is loaded.
const std::vector<EntryShape>& Shapes() {
  static const std::vector<EntryShape> shapes = {
      {"ZEVPRESEG2", {"SOURCE"}, true},
      {"ZEVPRESEG", {"SOURCE"}, true},
      {"ZEVPOSTSEG2", {"SEGSOURCE", "SEGTARGET"}, true},
      {"ZEVPOSTSEG", {"SEGSOURCE", "SEGTARGET"}, true},
      {"ZEVPOSTTM2", {"SEGTARGET"}, true},
      {"ZEVPOSTTM", {"SEGTARGET"}, true},
      {"ZEVPREUNSEG2", {"SEGMENTED"}, true},
      {"ZEVPREUNSEG", {"SEGMENTED"}, true},
      {"ZEVPOSTUNSEG2", {"EXPORT"}, true},
      {"ZEVPOSTUNSEG", {"EXPORT"}, true},
      {"ZEVCHECKSEG", {"SOURCE-SEGMENT-TEXT", "TARGET-TEXT"}, false},
  };
  return shapes;
}

void PrintUsage() {
  std::fputs(kCallUsage, stderr);
}

// Opens the file only to learn whether it can be read; nothing is read from it.
bool Readable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

// -1 is the value RunCallCommand gives the flags before the call, so it shows the exit did not
// write the flag.
void PrintFlag(const char* name, int32_t value) {
  if (value == -1)
    std::printf("%s: (not set)\n", name);
  else
    std::printf("%s: %d\n", name, value);
}

}  // namespace

int RunCallCommand(int argc, char** argv) {
  Arguments args;
  int code = 0;
  // Words from index 2 on are parsed, and the two flags take no value. When it returns false,
  // `code` is what this command returns.
  if (!ParseCommandLine(argc, argv, 2, {"no-progress", "outside-folder"},
                        {"markup", "mode", "extra", "check", "answer"}, kCallUsage, &args, &code))
    return code;
  const std::vector<std::string>& words = args.positional();
  if (words.size() < 2) {
    PrintUsage();
    return kExitUsage;
  }
  const std::string& libraryName = words[0];
  const std::string& entry = words[1];
  const EntryShape* shape = nullptr;
  // The loop does not stop at a match; the names are distinct, so at most one matches.
  for (const EntryShape& s : Shapes())
    if (entry == s.name) shape = &s;
  if (shape == nullptr) {
    Complain("unknown entry point \"" + entry + "\"");
    PrintUsage();
    return kExitUsage;
  }
  // The operands are the words after LIBRARY and ENTRY, and their count must equal the entry's.
  // For example, ZEVPOSTSEG2 with one file is refused.
  std::vector<std::string> operands(words.begin() + 2, words.end());
  if (operands.size() != shape->operands.size()) {
    Complain(entry + " takes " + std::to_string(shape->operands.size()) + " operand(s)");
    PrintUsage();
    return kExitUsage;
  }
  // checkFlag: 0 or 1 here, and the check entry points take any 32-bit value.
  std::uint64_t checkFlag = 1;
  if (args.Has("check") && !ParseNumber(args.Value("check"), 0, INT32_MAX, &checkFlag)) {
    Complain("--check takes a number from 0 to " + std::to_string(INT32_MAX) + ", not \"" +
             args.Value("check") + "\"");
    return kExitUsage;
  }
  std::vector<platform::BoxAnswer> script;
  // Each --answer becomes one scripted reply, in the order given, for the message boxes shown
  // during the call.
  for (const std::string& answer : args.Values("answer")) {
    platform::BoxAnswer a;
    if (!platform::AnswerFromName(answer, &a)) {
      Complain("unknown answer \"" + answer + "\"");
      return kExitUsage;
    }
    script.push_back(a);
  }
  // An entry point may rewrite the files it is given: their folder is
  // locked as for any other change.
  workbench::FolderLock folderLock;
  // ZEVCHECKSEG operands are texts, not files, so nothing is read-checked or locked for it.
  if (entry != "ZEVCHECKSEG") {
    for (const std::string& path : operands) {
      if (!Readable(path)) {
        Complain("cannot read " + path);
        return kExitUsage;
      }
      exits::DocumentLocation location;
      bool inFolder = exits::SplitDocumentPath(path, &location);
      if (shape->filesInFolder && !args.Has("outside-folder") && !inFolder) {
        Complain(path + " is not inside a .F00 folder (give --outside-folder to run anyway)");
        return kExitUsage;
      }
      // The lock is taken for the first operand that lies in an existing folder. While it is held,
      // the folders of later operands are not locked again.
      if (inFolder && !folderLock.held() && platform::DirectoryExists(location.folderPath)) {
        workbench::LockWait wait;
        wait.seconds = LockWaitSeconds();
        wait.waiting = [](const std::string& message) { Complain(message); };
        wait.cancelled = Interrupted;
        std::string error;
        if (!workbench::FolderLock::Acquire(location.folderPath, workbench::LockMode::Exclusive,
                                            wait, "zevhost call " + entry, &folderLock, &error)) {
          Complain(error + "; nothing was done");
          // A lock that cannot be had is a failure of the run, not a usage error.
          return kExitFailed;
        }
      }
    }
  }

  std::string error;
  // The library is loaded only after the arguments and the lock are settled, so a refused command
  // runs none of its code.
  platform::Library library = platform::Library::Load(libraryName, &error);
  if (!library) {
    Complain(error);
    return kExitUsage;
  }
  // A raw address; the branch below casts it to the signature that matches `entry`, and the table
  // above limits `entry` to those branches.
  void* symbol = library.Symbol(entry.c_str());
  if (symbol == nullptr) {
    Complain(libraryName + " has no entry point " + entry);
    return kExitUsage;
  }

  TerminalBoxes boxes(script);
  ProgressBar bar(entry);
  api::HostCallbacks callbacks;
  // The bar moves only for a non-null window. With --no-progress the window passed is null, so
  // slider calls are dropped.
  callbacks.slider = [&bar](ZEVHWND window, int percent) {
    if (window != nullptr) bar.Update(percent);
  };
  // The callbacks in force before are put back as soon as the entry point returns.
  api::HostCallbacks previous = api::SetHostCallbacks(callbacks);
  ZEVHWND window =
      args.Has("no-progress") ? nullptr : reinterpret_cast<ZEVHWND>(static_cast<void*>(&bar));

  std::string markup = args.Value("markup");
  std::string mode = args.Value("mode", "IMPORT");
  std::string extra = args.Value("extra");
  // Zero-filled, so an output path the exit does not write prints as "(empty)".
  std::vector<char> outputPath(kZevMaxPath, '\0');
  int32_t noSegmentFlag = -1, doneFlag = -1, result = 0;
  int16_t cancelFlag = 0;
  const char* m = markup.c_str();
  const char* md = mode.c_str();
  const char* x = extra.c_str();
  bool printOutput = false;

  if (entry == "ZEVPRESEG2") {
    result = reinterpret_cast<ZevPreSeg2Fn>(symbol)(
        m, md, x, operands[0].c_str(), outputPath.data(), &noSegmentFlag, window, &cancelFlag);
    printOutput = true;
  } else if (entry == "ZEVPRESEG") {
    result = reinterpret_cast<ZevPreSegFn>(symbol)(m, md, x, operands[0].c_str(), outputPath.data(),
                                                   &noSegmentFlag);
    printOutput = true;
  } else if (entry == "ZEVPOSTSEG2") {
    result = reinterpret_cast<ZevPostSeg2Fn>(symbol)(m, md, x, operands[0].c_str(),
                                                     operands[1].c_str(), 0, window, &cancelFlag);
  } else if (entry == "ZEVPOSTSEG") {
    result = reinterpret_cast<ZevPostSegFn>(symbol)(m, md, x, operands[0].c_str(),
                                                    operands[1].c_str(), 0);
  } else if (entry == "ZEVPOSTTM2") {
    result = reinterpret_cast<ZevPostTm2Fn>(symbol)(m, md, x, nullptr, operands[0].c_str(), 0, 0, 0,
                                                    0, window, 0);
  } else if (entry == "ZEVPOSTTM") {
    result = reinterpret_cast<ZevPostTmFn>(symbol)(m, md, x, nullptr, operands[0].c_str(), 0, 0);
  } else if (entry == "ZEVPREUNSEG2") {
    result = reinterpret_cast<ZevPreUnseg2Fn>(symbol)(m, md, x, operands[0].c_str(),
                                                      outputPath.data(), 0, &doneFlag, &cancelFlag);
    printOutput = true;
  } else if (entry == "ZEVPREUNSEG") {
    result = reinterpret_cast<ZevPreUnsegFn>(symbol)(m, md, x, operands[0].c_str(),
                                                     outputPath.data(), 0, &doneFlag);
    printOutput = true;
  } else if (entry == "ZEVPOSTUNSEG2") {
    result =
        reinterpret_cast<ZevPostUnseg2Fn>(symbol)(m, md, x, operands[0].c_str(), 0, &cancelFlag);
  } else if (entry == "ZEVPOSTUNSEG") {
    result = reinterpret_cast<ZevPostUnsegFn>(symbol)(m, md, x, operands[0].c_str(), 0);
  } else if (entry == "ZEVCHECKSEG") {
    result = reinterpret_cast<ZevCheckSegFn>(symbol)(
        operands[0].c_str(), nullptr, operands[1].c_str(), 0, static_cast<int32_t>(checkFlag));
  }
  api::SetHostCallbacks(previous);

  std::printf("result: %d\n", result);
  if (printOutput) {
    std::printf("outputPath: %s\n", outputPath[0] != '\0' ? outputPath.data() : "(empty)");
  }
  // rfind at 0 is a prefix test: ZEVPRESEG and ZEVPRESEG2 print noSegmentFlag, and ZEVPREUNSEG and
  // ZEVPREUNSEG2 print doneFlag.
  if (entry.rfind("ZEVPRESEG", 0) == 0) PrintFlag("noSegmentFlag", noSegmentFlag);
  if (entry.rfind("ZEVPREUNSEG", 0) == 0) PrintFlag("doneFlag", doneFlag);
  if (boxes.shown() > 0) std::printf("boxes: %d\n", boxes.shown());
  // A nonzero result from the exit counts as success: result 1 gives exit 0, and result 0 gives
  // kExitFailed.
  return result != 0 ? 0 : kExitFailed;
}

}  // namespace zev::zevhost
