// PLWUseProposal: a proposal of a finding applied to the working document.
#include "proposals.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "messages.h"
#include "zev/exits/entry_guard.h"

namespace zev::plainwise {

std::string ApplyProposal(std::string_view segment, std::size_t position, std::size_t length,
                          std::string_view proposal, std::uint16_t kind) {
  if (kind != PLW_PROPOSAL_REPLACE && kind != PLW_PROPOSAL_INSERT) return std::string(segment);
  position = std::min(position, segment.size());
  std::size_t rest =
      kind == PLW_PROPOSAL_REPLACE ? std::min(position + length, segment.size()) : position;
  std::string text(segment.substr(0, position));
  text += proposal;
  // An inserted word is kept apart from the one after it; at the end of the
  // segment nothing follows that it could run into.
  if (kind == PLW_PROPOSAL_INSERT && position < segment.size() &&
      (proposal.empty() || proposal.back() != ' ') && segment[position] != ' ')
    text += ' ';
  text += segment.substr(rest);
  return text;
}

}  // namespace zev::plainwise

using namespace zev::plainwise;

extern "C" int32_t PLWUseProposal(PlwContext* context, uint32_t segment, uint16_t position,
                                  uint16_t length, const char* text, uint16_t kind) {
  if (context == nullptr) return 0;
  return zev::exits::GuardEntry<int32_t>(0, [&]() -> int32_t {
    ZEVBSEGMENT* s = ZEVBGetSeg(&context->document, segment);
    if (s == nullptr || s->text == nullptr) return 1;
    if (kind != PLW_PROPOSAL_REPLACE && kind != PLW_PROPOSAL_INSERT) return 1;
    std::string changed =
        ApplyProposal(s->text, position, length, text != nullptr ? text : "", kind);
    // Refused whole rather than cut: a cut segment would lose the writer's text.
    if (changed.size() + 1 > sizeof context->proposalScratch) {
      ShowError(context, kMessageProposalTooLong,
                {std::to_string(segment), std::to_string(sizeof context->proposalScratch - 1)});
      return 0;
    }
    std::memcpy(context->proposalScratch, changed.c_str(), changed.size() + 1);
    // It fits: what the document refuses is segment markup in the text.
    if (ZEVBReplaceSeg(&context->document, segment, context->proposalScratch) != ZEV_NO_ERROR) {
      ShowError(context, kMessageSegmentMarkup, {std::to_string(segment)});
      return 0;
    }
    context->changed |= PLW_CHANGED_PROPOSAL;
    context->document.changed |= ZEVB_CHANGED;
    return 1;
  });
}
