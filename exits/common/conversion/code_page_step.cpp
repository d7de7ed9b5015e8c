/*
 * Runs one conversion step over a file, from one code set to another. PairOf chooses the handling
 * from the two names. A "VOR-1381" to "VOR-1381" step uses the byte pass and opens no iconv
 * converter. Every other pair uses the converter pass, with a repair for two special pairs. Output
 * goes to a replacement file that is committed only after a successful pass and close. Failures
 * show ShowStepFailure with a code: 1, 2 or 3 before the pass, and 5 or 6 after it.
 */
#include <optional>

#include "conversion_messages.h"
#include "conversion_passes.h"
#include "zev/exits/code_page_conversion.h"
#include "zev/exits/code_set_names.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/file_ops.h"

namespace zev::exits {
namespace {

using conversion::PassResult;
using conversion::Repair;

enum class Pair { Converter, LatinLetters, YuanEntity, YuanBytePass };

// Names compare without regard to case. Any pair not listed, including "VOR-930" to other code
// sets, gets the plain converter.
Pair PairOf(const std::string& from, const std::string& to) {
  if (SameCodeSetName(from, "VOR-930") &&
      (SameCodeSetName(to, "VOR-942") || SameCodeSetName(to, "VOR-943")))
    return Pair::LatinLetters;
  if (SameCodeSetName(from, "VOR-935") && SameCodeSetName(to, "VOR-1381")) return Pair::YuanEntity;
  if (SameCodeSetName(from, "VOR-1381") && SameCodeSetName(to, "VOR-1381"))
    return Pair::YuanBytePass;
  return Pair::Converter;
}

}  // namespace

bool ConvertCodePageStep(const std::string& inputPath, const std::string& outputPath,
                         const std::string& from, const std::string& to, int commentStyle,
                         int stepKind, int substitutionKind) {
  Pair pair = PairOf(from, to);
  // The byte pass needs no converter, so none is opened for it. Open gives nothing when iconv
  // cannot convert the pair, and that is reported as code 3 below.
  std::optional<conversion::ByteConverter> converter =
      pair == Pair::YuanBytePass
          ? std::nullopt
          : conversion::ByteConverter::Open(ResolveCodeSet(from), ResolveCodeSet(to));

  // The output replaces its file only once it is complete: a failed step
  // leaves whatever the file held before.
  StdioFile input(inputPath, "rb");
  std::optional<platform::ReplacementFile> replacement = platform::ReplacementFile::For(outputPath);
  StdioFile output;
  if (replacement) output = StdioFile(replacement->path(), "wb");
  // The checks run in order: 1 for the input, 2 for the replacement or its file, and 3 for the
  // converter. The first failure masks the rest, so a missing input with an unknown code set
  // reports 1.
  int rc = !input ? 1 : !output ? 2 : (pair != Pair::YuanBytePass && !converter) ? 3 : 0;
  if (rc != 0) {
    conversion::ShowStepFailure(from, to, rc);
    return false;
  }

  PassResult result;
  if (pair == Pair::YuanBytePass) {
    // Import form turns byte 0x82 into "&yuan."; export form turns 0x80 into 0x82.
    result = conversion::RunYuanBytePass(input.get(), output.get(), stepKind == kStepImport);
  } else {
    conversion::PassOptions options;
    options.commentStyle = commentStyle;
    options.stepKind = stepKind;
    options.substitutionKind = substitutionKind;
    options.repair = pair == Pair::LatinLetters ? Repair::LatinLetters
                     : pair == Pair::YuanEntity ? Repair::YuanEntity
                                                : Repair::None;
    result = conversion::RunConverterPass(input.get(), output.get(), *converter, options);
  }
  // Commit is reached only when Close succeeds, so a failed close leaves the old output file in
  // place. `replacement` is set here because `output` opened.
  if (result == PassResult::Done && (!output.Close() || !replacement->Commit()))
    result = PassResult::WriteError;
  if (result != PassResult::Done) {
    // A read error reports 5. Any write error, including a failed close or commit, reports 6.
    conversion::ShowStepFailure(from, to, result == PassResult::ReadError ? 5 : 6);
    return false;
  }
  return true;
}

}  // namespace zev::exits
