// The check of a saved translation against what the UIM compiler accepts.
#pragma once

namespace zev::uim {

// 1 when the translation of the segment opened by `sourceSegment` may be
// saved; 0 after one or more error boxes that say why not.
int CheckTranslation(const char* sourceSegment, const char* targetText);

}  // namespace zev::uim
