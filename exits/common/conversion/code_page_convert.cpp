/*
 * Decides how one file transfer is converted between code sets and runs it. ConvertCodePage finds
 * the control file on the search path, looks up the document's languages, reads the control entry
 * for them, and then either copies the file unchanged or runs ConvertCodePageStep. Source import
 * runs two steps through a temporary work file, and every other direction runs one step. Each
 * failure is reported by an error box from the function that detects it, except an out-of-range
 * direction, which returns false silently.
 */
#include "conversion_control.h"
#include "conversion_messages.h"
#include "zev/exits/code_page_conversion.h"
#include "zev/exits/code_set_names.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/directory.h"
#include "zev/platform/file_ops.h"

namespace zev::exits {
namespace {

// Searched for along the path; without it, no direction converts or copies anything.
constexpr const char* kControlFileName = "VORNXXXX.CNV";

bool CopyUnchanged(const std::string& inputPath, const std::string& outputPath) {
  if (platform::CopyFile(inputPath, outputPath)) return true;
  conversion::ShowCopyFailure(inputPath);
  return false;
}

// Equal code sets need no conversion, except between two "VOR-1381" files,
// where the byte pass still handles the yuan sign.
bool NeedsConversion(const std::string& from, const std::string& to) {
  // Names compare without regard to case. Different names always convert. Equal names convert only
  // for "VOR-1381", so "VOR-037" to "vor-037" is a copy.
  if (!SameCodeSetName(from, to)) return true;
  return SameCodeSetName(from, "VOR-1381");
}

// Source-language text goes from the file to the host code set, then from
// the host to the workbench code set, through an intermediate file.
bool ImportSource(const std::string& inputPath, const std::string& outputPath,
                  const conversion::ConversionControl& control, int commentStyle) {
  const conversion::CodeSetTriple& source = control.source;
  const conversion::CodeSetTriple& target = control.target;
  std::optional<WorkFile> intermediate = NewWorkFile("vornxcvt.tmp");
  // Reported with step code 2, the same code ConvertCodePageStep gives when its own output cannot
  // be opened.
  if (!intermediate) {
    conversion::ShowStepFailure(source.file, source.host, 2);
    return false;
  }
  // The && skips the second step once the first has failed and shown its own box. The first step
  // substitutes into the host code set, and the second uses import substitution.
  return ConvertCodePageStep(inputPath, intermediate->path(), source.file, source.host,
                             commentStyle, kStepImport, kSubstituteIntoHost) &&
         ConvertCodePageStep(intermediate->path(), outputPath, target.host, target.workbench,
                             commentStyle, kStepHostInput, kSubstituteOnImport);
}

}  // namespace

bool ConvertCodePage(const std::string& inputPath, const std::string& outputPath, int direction,
                     int commentStyle) {
  // Only the range from kImportSource to kExportTarget is accepted, and anything outside it fails
  // with no error box.
  if (direction < kImportSource || direction > kExportTarget) return false;
  std::string controlPath = platform::FindFileOnPath(kControlFileName);
  if (controlPath.empty()) {
    conversion::ShowControlFileNotFound();
    return false;
  }
  // The document path is the input on import and the output on export. For target import the
  // looked-up languages are exchanged before the control file is read.
  bool import = direction == kImportSource || direction == kImportTarget;
  conversion::DocumentLanguages languages =
      conversion::LookUpLanguages(import ? inputPath : outputPath, direction == kImportTarget);
  std::optional<conversion::ConversionControl> control =
      conversion::ReadConversionControl(controlPath, languages);
  if (!control) return false;
  // `convert` comes from the host code set of the matching entry, where a leading "*" switches
  // conversion off. The file is then copied for every direction.
  if (!control->convert) return CopyUnchanged(inputPath, outputPath);

  const conversion::CodeSetTriple& source = control->source;
  const conversion::CodeSetTriple& target = control->target;
  switch (direction) {
    case kImportSource:
      return ImportSource(inputPath, outputPath, *control, commentStyle);
    case kExportSource:
      // Source export compares the names directly, without NeedsConversion's "VOR-1381" exception,
      // so two equal "VOR-1381" names are copied here.
      if (SameCodeSetName(source.workbench, source.file))
        return CopyUnchanged(inputPath, outputPath);
      return ConvertCodePageStep(inputPath, outputPath, source.workbench, source.file, commentStyle,
                                 kStepExport, kSubstituteOnExport);
    case kImportTarget:
      if (!NeedsConversion(target.file, target.workbench))
        return CopyUnchanged(inputPath, outputPath);
      return ConvertCodePageStep(inputPath, outputPath, target.file, target.workbench, commentStyle,
                                 kStepImport, kSubstituteOnImport);
    // Only kExportTarget reaches this branch, given the range check at the top.
    default:
      if (!NeedsConversion(target.workbench, target.file))
        return CopyUnchanged(inputPath, outputPath);
      return ConvertCodePageStep(inputPath, outputPath, target.workbench, target.file, commentStyle,
                                 kStepExport, kSubstituteOnExport);
  }
}

}  // namespace zev::exits
