/*
 * Loads the zevplw analysis library on first use and fills an AnalysisLibrary table with every
 * entry point the host calls. Load opens the library; if that works, Resolve looks the names up in
 * a fixed order and stops at the first one the library lacks. Either failure is kept as a message
 * in the Loaded record. LoadAnalysisLibrary holds that record in a function-local static, so the
 * load is tried once per process, and every later call gets the same table or the same error.
 */
#include "analysis_library.h"

#include <memory>
#include <type_traits>

#include "zev/platform/library.h"

namespace zev::zevhost {
namespace {

struct Loaded {
  platform::Library library;
  AnalysisLibrary entries{};
  std::string error;
};

// Every entry point, or the name of the first one missing.
bool Resolve(const platform::Library& library, AnalysisLibrary* e, std::string* missing) {
  auto get = [&](auto& slot, const char* name) {
    // Once a name is missing the later lookups are skipped, so `missing` keeps the first missing
    // name.
    if (!missing->empty()) return;
    // The slot's own function-pointer type is the type asked of Entry, so each entry is typed by
    // its declaration in zevplw.h.
    slot = library.Entry<std::remove_reference_t<decltype(slot)>>(name);
    if (slot == nullptr) *missing = name;
  };
  get(e->setupUtils, "SetupUtils");
  get(e->checkCmdLine, "CheckCmdLine");
  get(e->lockFileList, "PLWLockFileList");
  get(e->unlockFileList, "PLWUnLockFileList");
  get(e->handlers, "PLWHandlers");
  get(e->createFolderStruct, "PLWCreateFolderStruct");
  get(e->prepFile, "PLWPrepFile");
  get(e->copySegFile, "PLWCopySegFile");
  get(e->loadResults, "PLWLoadPLWResults");
  get(e->saveResults, "PLWSavePLWResults");
  get(e->convertToSourcePos, "PLWConvertToSourcePos");
  get(e->ruleTitle, "PLWGetExcptFromType");
  get(e->useProposal, "PLWUseProposal");
  get(e->writeDoc, "PLWWriteDoc");
  get(e->progressCancel, "PLWProgressCancel");
  get(e->freeContext, "PLWFreeContext");
  return missing->empty();
}

std::unique_ptr<Loaded> Load() {
  auto loaded = std::make_unique<Loaded>();
  std::string why;
  loaded->library = platform::Library::Load("zevplw", &why);
  std::string missing;
  if (!loaded->library)
    loaded->error =
        "the analysis library zevplw.so and its engine intrnplw.so are needed beside zevhost's "
        "libraries: " +
        why;
  else if (!Resolve(loaded->library, &loaded->entries, &missing))
    loaded->error = "the analysis library zevplw.so has no entry point " + missing +
                    ": it is not the one this zevhost was built with";
  return loaded;
}

}  // namespace

const AnalysisLibrary* LoadAnalysisLibrary(std::string* error) {
  // Never unloaded: the engine's data stays in memory, and the leak checker
  // can still name the engine's own allocations when the process ends.
  static const Loaded* const loaded = Load().release();
  if (!loaded->error.empty()) {
    *error = loaded->error;
    return nullptr;
  }
  return &loaded->entries;
}

}  // namespace zev::zevhost
