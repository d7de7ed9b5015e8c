// ZEVUNPREP2: a WordPerfect document filtered in place. In removal mode the
// colours and extended characters the tables list, hidden tags (when asked)
// and the segment markers of the editor mode go; in replacement mode the
// listed colours become their replacements. Everything else stays byte for
// byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wp_document.h"
#include "wp_progress.h"
#include "wp_reader.h"
#include "zev/zevdll.h"

namespace zev::wp {

struct UnprepOptions {
  const std::uint8_t* colours = nullptr;  // three colour bytes and a 0, ended by zeros
  // Removal: extended characters (number, set, 0); replacement: the
  // replacement colours, parallel to `colours`.
  const std::uint8_t* second = nullptr;
  bool replace = false;
  bool removeHidden = false;
};

// The filtered text stream of a document.
int FilterStream(ByteWindow* window, const UnprepOptions& options, std::string* out,
                 Progress* progress);

// The filtered document, or why not.
int FilterDocument(const std::vector<std::uint8_t>& document, const DocumentHeader& header,
                   const UnprepOptions& options, Progress* progress, std::string* out);

// Filters the document at `path` in place, in one step.
int UnprepDocument(const std::string& path, const UnprepOptions& options, ZEVHWND progressWindow);

}  // namespace zev::wp
