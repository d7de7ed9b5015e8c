// The entry points of the CDB exit. Import: the CDB file becomes prepared
// text, goes to the plain-text exit in its 80-column form and comes back
// joined for the host to segment. Export: the reverse, ending with the
// binary file in place of the exported text.
#include <string>

#include "columns80.h"
#include "plain_text_exit.h"
#include "post_export.h"
#include "pre_parse.h"
#include "zev/exits/entry_guard.h"
#include "zev/exits/first_generation.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/file_ops.h"

using zev::exits::GuardEntry;
using zev::exits::NewWorkFile;
using zev::exits::WorkFile;

namespace {

constexpr const char* kWorkStem = "\\vornxcdb.tmp";
constexpr const char* kSecondWorkStem = "\\vornxcdb.tp2";

}  // namespace

ZEV_EXIT_API int32_t ZEVPRESEG2(const char* markupName, const char* modeText, const char* extraText,
                                const char* sourcePath, char* outputPath, int32_t* noSegmentFlag,
                                ZEVHWND progressWindow, int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    if (outputPath == nullptr) return 0;
    std::optional<WorkFile> prepared = NewWorkFile(kWorkStem);
    if (!prepared) return 0;
    // An unreadable source still goes the whole way, as an empty text, and
    // the result tells the host that the conversion failed.
    bool converted = zev::cdb::PreParseFile(sourcePath, prepared->path().c_str(), progressWindow);

    std::optional<WorkFile> columns = NewWorkFile(kSecondWorkStem);
    if (!columns) return 0;
    if (!zev::cdb::Split80File(prepared->path().c_str(), columns->path().c_str())) return 0;
    prepared->Remove();

    std::string processed;
    zev::cdb::HandOff handOff = zev::cdb::PlainTextImport(
        markupName, modeText, extraText, columns->path(), &processed, progressWindow, cancelFlag);
    WorkFile processedFile(processed);
    if (handOff == zev::cdb::HandOff::kFailed) return 0;
    // The plain-text exit may also have worked on its input in place.
    const std::string& text = processed.empty() ? columns->path() : processedFile.path();

    std::optional<WorkFile> joined = NewWorkFile(kWorkStem);
    if (!joined) return 0;
    if (!zev::cdb::Join80File(text.c_str(), joined->path().c_str())) return 0;
    zev::exits::StoreOutputPath(outputPath, joined->Keep());
    if (noSegmentFlag != nullptr) *noSegmentFlag = 0;
    return converted ? 1 : 0;
  });
}

ZEV_EXIT_API int32_t ZEVPOSTUNSEG2(const char* reserved1, const char* reserved2,
                                   const char* reserved3, const char* exportPath,
                                   intptr_t reserved5, int16_t* cancelFlag) {
  return GuardEntry(0, [&]() -> int32_t {
    if (exportPath == nullptr) return 0;
    std::optional<WorkFile> columns = NewWorkFile(kWorkStem);
    if (!columns) return 0;
    if (!zev::cdb::Split80File(exportPath, columns->path().c_str())) return 0;
    if (zev::cdb::PlainTextExport(reserved1, reserved2, reserved3, columns->path(), reserved5,
                                  cancelFlag) == zev::cdb::HandOff::kFailed) {
      return 0;
    }

    // The exported file changes only at the very end, in one step: a refused
    // or failed conversion leaves it as the host wrote it.
    std::optional<zev::platform::ReplacementFile> binary =
        zev::platform::ReplacementFile::For(exportPath);
    if (!binary) return 0;
    if (!zev::cdb::Join80File(columns->path().c_str(), binary->path().c_str())) return 0;
    columns->Remove();
    std::optional<WorkFile> work =
        zev::platform::TempFile::Create(kWorkStem, zev::platform::DirectoryOf(exportPath));
    if (!work) return 0;
    // The conversion takes the work file over, whatever its outcome.
    std::string workPath = work->Keep();
    if (zev::cdb::PostExportFile(binary->path().c_str(), workPath.c_str()).result !=
        zev::cdb::ExportOutcome::kDone) {
      return 0;
    }
    return binary->Commit() ? 1 : 0;
  });
}

ZEV_NOTHING_TO_DO(ZEVPOSTSEG2)
ZEV_NOTHING_TO_DO(ZEVPOSTTM2)
ZEV_NOTHING_TO_DO(ZEVPREUNSEG2)

ZEV_ALL_FIRST_GENERATION_FORMS
