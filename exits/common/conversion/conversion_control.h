// The conversion control file "VORNXXXX.CNV" and the document languages it
// is read for: which code sets the source and target text use on the host,
// in the workbench and in the transferred file, and whether to convert.
#pragma once

#include <optional>
#include <string>

namespace zev::exits::conversion {

struct CodeSetTriple {
  std::string host;
  std::string workbench;
  std::string file;
};

struct DocumentLanguages {
  std::string source;
  std::string target;
  // Language lines count only when both languages are known.
  bool known() const { return !source.empty() && !target.empty(); }
};

// The languages of the document a path in the host's folder layout belongs
// to, as the exit API gives them; empty where unknown. A target language
// whose name begins "Other" is taken as "Other".
DocumentLanguages LookUpLanguages(const std::string& path, bool exchange);

struct ConversionControl {
  CodeSetTriple source{"VOR-037", "VOR-437", "VOR-819"};
  CodeSetTriple target;
  bool convert = false;
};

// Reads the control file at `controlPath` for the given languages. Nothing,
// after an error box, when it cannot be read or holds no usable entry.
std::optional<ConversionControl> ReadConversionControl(const std::string& controlPath,
                                                       const DocumentLanguages& languages);

}  // namespace zev::exits::conversion
