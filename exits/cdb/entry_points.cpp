// The entry points of the CDB exit. Import: the CDB file becomes prepared
// text, goes to the plain-text exit in its 80-column form and comes back
// joined for the host to segment. Export: the reverse, ending with the
// binary file in place of the exported text. A step that fails ends the entry
// point with a box and result 0, and leaves no file behind.
#include <cerrno>
#include <string>

#include "columns80.h"
#include "plain_text_exit.h"
#include "post_export.h"
#include "pre_parse.h"
#include "zev/exits/entry_guard.h"
#include "zev/exits/failed_pass.h"
#include "zev/exits/first_generation.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"

using namespace zev::exits;
using zev::platform::FileResult;

namespace {

constexpr const char* kWorkStem = "\\vornxcdb.tmp";
constexpr const char* kSecondWorkStem = "\\vornxcdb.tp2";
constexpr PassFailureBox kImportFailed{"CDB Import",
                                       "The CDB file could not be prepared for translation."};
constexpr PassFailureBox kExportFailed{
    "CDB Export",
    "The exported text could not be turned back into the CDB file; it is left as the host wrote "
    "it."};

// A work file in `directory` (the temporary directory when empty); nothing,
// after the box, when none can be created.
std::optional<WorkFile> NewWork(const char* stem, const PassFailureBox& box,
                                const std::string& directory = {}) {
  std::optional<WorkFile> work = zev::platform::TempFile::Create(stem, directory);
  if (!work) {
    int code = errno;  // before anything else can change it
    ShowPassFailure(
        box, FileResult::Failure(code, "creating a file in",
                                 directory.empty() ? zev::platform::TempDirectory() : directory));
  }
  return work;
}

FileResult HandOffFailed(const std::string& file) {
  return FileResult::Failure(0, "in the plain-text exit ZEVANSI with", file);
}

}  // namespace

ZEV_EXIT_API int32_t ZEVPRESEG2(const char* markupName, const char* modeText, const char* extraText,
                                const char* sourcePath, char* outputPath, int32_t* noSegmentFlag,
                                ZEVHWND progressWindow, int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    StoreOutputPath(outputPath, "");
    if (outputPath == nullptr) return 0;
    std::optional<WorkFile> prepared = NewWork(kWorkStem, kImportFailed);
    if (!prepared) return 0;
    FileResult status = zev::cdb::PreParseFile(sourcePath != nullptr ? sourcePath : "",
                                               prepared->path(), progressWindow);
    if (!status) return EndPass(status, kImportFailed);

    std::optional<WorkFile> columns = NewWork(kSecondWorkStem, kImportFailed);
    if (!columns) return 0;
    status = zev::cdb::Split80File(prepared->path(), columns->path());
    if (!status) return EndPass(status, kImportFailed);
    prepared->Remove();

    std::string processed;
    zev::cdb::HandOff handOff = zev::cdb::PlainTextImport(
        markupName, modeText, extraText, columns->path(), &processed, progressWindow, cancelFlag);
    WorkFile processedFile(processed);
    if (handOff == zev::cdb::HandOff::kFailed)
      return EndPass(HandOffFailed(columns->path()), kImportFailed);
    // The plain-text exit may also have worked on its input in place.
    const std::string& text = processed.empty() ? columns->path() : processedFile.path();

    if (noSegmentFlag != nullptr) *noSegmentFlag = 0;
    return ProduceForHost(kWorkStem, outputPath, kImportFailed, [&](const std::string& joined) {
      return zev::cdb::Join80File(text, joined);
    });
  });
}

ZEV_EXIT_API int32_t ZEVPOSTUNSEG2(const char* reserved1, const char* reserved2,
                                   const char* reserved3, const char* exportPath,
                                   intptr_t reserved5, int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    std::string exported = exportPath != nullptr ? exportPath : "";
    std::optional<WorkFile> columns = NewWork(kWorkStem, kExportFailed);
    if (!columns) return 0;
    FileResult status = zev::cdb::Split80File(exported, columns->path());
    if (!status) return EndPass(status, kExportFailed);
    if (zev::cdb::PlainTextExport(reserved1, reserved2, reserved3, columns->path(), reserved5,
                                  cancelFlag) == zev::cdb::HandOff::kFailed) {
      return EndPass(HandOffFailed(columns->path()), kExportFailed);
    }

    // The exported file changes only at the very end, in one step: a refused
    // or failed conversion leaves it as the host wrote it.
    std::optional<zev::platform::ReplacementFile> binary =
        zev::platform::ReplacementFile::For(exported);
    if (!binary)
      return EndPass(FileResult::Failure(errno, "creating a file beside", exported), kExportFailed);
    status = zev::cdb::Join80File(columns->path(), binary->path());
    if (!status) return EndPass(status, kExportFailed);
    columns->Remove();
    std::optional<WorkFile> work =
        NewWork(kWorkStem, kExportFailed, zev::platform::DirectoryOf(exported));
    if (!work) return 0;
    // The conversion takes the work file over, whatever its outcome.
    std::string workPath = work->Keep();
    zev::cdb::ExportOutcome outcome = zev::cdb::PostExportFile(binary->path(), workPath);
    if (outcome.result == zev::cdb::ExportOutcome::kRefused) return 0;  // explained in its box
    if (outcome.result != zev::cdb::ExportOutcome::kDone)
      return EndPass(outcome.cause, kExportFailed);
    FileResult why;
    if (!binary->Commit(&why)) return EndPass(why, kExportFailed);
    return 1;
  });
}

ZEV_NOTHING_TO_DO(ZEVPOSTSEG2)
ZEV_NOTHING_TO_DO(ZEVPOSTTM2)
ZEV_NOTHING_TO_DO(ZEVPREUNSEG2)

ZEV_ALL_FIRST_GENERATION_FORMS
