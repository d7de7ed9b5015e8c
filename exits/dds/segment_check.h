// The check of a saved translation against what the DDS compiler accepts.
#pragma once

namespace zev::dds {

// 1 when the translation may be saved (also after OK to a question); 0 after
// a box that says why not. `sourceSegment` begins with the text's field tag,
// or is null.
int CheckTranslation(const char* sourceSegment, const char* targetText);

}  // namespace zev::dds
