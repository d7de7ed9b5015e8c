/*
 * Decides whether a marked segment counts as changed: only "qf" segments qualify, and then only
 * when translatable but untranslated, or when flagged s=1 or s=2 in either case.
 */
#include "zev/exits/segment_markup.h"
#include "zev/simulators/batch.h"

namespace zev::simulators {

bool ChangedSegments::Changed(const exits::MarkedSegment& segment) const {
  if (segment.kind.size() < 2 || segment.kind.compare(0, 2, "qf") != 0) return false;
  if (segment.translatable() && translated_.count(segment.number) == 0) return true;
  // The leading blank lets a status at the very start of the attributes match.
  const std::string attributes = " " + segment.attributes;
  for (const char* status : {" s=1", " S=1", " s=2", " S=2"})
    if (attributes.find(status) != std::string::npos) return true;
  return false;
}

}  // namespace zev::simulators
