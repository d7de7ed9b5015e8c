// The editor's display side. The document model keeps the cursor, the mark,
// the insert mode and the display style; drawing, the keyboard and the
// clipboard belong to the view that the program installs as receivers.
#include <cstring>

#include "receivers.h"
#include "zev/zevdll.h"

namespace {

// Process-wide settings handed out by pointer from ZEVBGetUserSettings, so every caller reads and
// changes this one copy; ZEVBFuncChangeFocusLine writes its focusLine.
ZEVBUSERSETTINGS gSettings{1, 10, {15, 100}, {"<>", "[...]"}};
// Fixed colour table whose address ZEVBGetColors hands out, so the pointer stays valid for the
// life of the program.
const ZEVBCOLORS kColors = {
    {0x000000, 0x000080, 0x808080, 0x008000, 0xFFFFE0, 0xFFFF00, 0xFFFFFF, 0x800080}};

// Asks the installed refresh receiver to redraw; with none installed the model still changes, it
// just isn't redrawn.
void Refresh(ZEVBDOCUMENT* document) {
  ZEVRECEIVERS r = zev::zevdll::CurrentReceivers();
  if (r.refresh != nullptr) r.refresh(r.context, document);
}

// The visible segment next to `from` in a direction (+1, -1), or 0.
uint32_t VisibleFrom(ZEVBDOCUMENT* document, uint32_t from, int direction) {
  // Steps from `from` while inside 1..segmentCount; a segment counts only when ZEVBGetVisSeg
  // accepts it and leaves `number` unchanged, so one it moves elsewhere is passed over. The
  // int64_t lets the walk reach 0 or segmentCount + 1 without wrapping, e.g. from 1 going -1 stops
  // at 0 and 0 is returned.
  for (int64_t n = from; n >= 1 && n <= document->segmentCount; n += direction) {
    uint32_t number = static_cast<uint32_t>(n);
    if (ZEVBGetVisSeg(document, &number) != nullptr && number == static_cast<uint32_t>(n))
      return number;
  }
  return 0;
}

// Puts the cursor at offset 0 of `segment` with no mark and redraws; success is returned also when
// 0 leaves everything as it was.
uint16_t MoveTo(ZEVBDOCUMENT* document, uint32_t segment) {
  if (segment == 0) return ZEV_NO_ERROR;  // nothing further: the cursor stays
  document->currentSegment = segment;
  document->currentOffset = 0;
  document->markLength = 0;
  Refresh(document);
  return ZEV_NO_ERROR;
}

// Gives -1 for every command that is not a display style, so the caller goes on to the cursor
// commands.
int StyleOfCommand(uint16_t command) {
  switch (command) {
    case ZEVB_CMD_STYLE_FULL:
      return ZEVB_STYLE_FULL;
    case ZEVB_CMD_STYLE_TAG_MARKERS:
      return ZEVB_STYLE_TAG_MARKERS;
    case ZEVB_CMD_STYLE_TAGS_HIDDEN:
      return ZEVB_STYLE_TAGS_HIDDEN;
    case ZEVB_CMD_STYLE_PROTECTED_MARKERS:
      return ZEVB_STYLE_PROTECTED_MARKERS;
    case ZEVB_CMD_STYLE_PROTECTED_HIDDEN:
      return ZEVB_STYLE_PROTECTED_HIDDEN;
    case ZEVB_CMD_STYLE_TEXT_ONLY:
      return ZEVB_STYLE_TEXT_ONLY;
    default:
      return -1;
  }
}

}  // namespace

// Style commands only set displayStyle and redraw; cursor, insert-mode and refresh commands are
// handled here; any other command goes to the command receiver, or fails with
// ZEV_ERROR_INVALID_FUNCTION when none is installed.
extern "C" uint16_t ZEVBGenProcessing(ZEVHWND window, ZEVBDOCUMENT* document, uint16_t command) {
  if (document == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  int style = StyleOfCommand(command);
  if (style >= 0) {
    document->displayStyle = static_cast<uint16_t>(style);
    Refresh(document);
    return ZEV_NO_ERROR;
  }
  switch (command) {
    case ZEVB_CMD_TOP:
      return MoveTo(document, VisibleFrom(document, 1, +1));
    case ZEVB_CMD_BOTTOM:
      return MoveTo(document, VisibleFrom(document, document->segmentCount, -1));
    case ZEVB_CMD_NEXT_SEGMENT:
      // Past the last visible segment VisibleFrom returns 0, so the cursor stays where it is.
      return MoveTo(document, VisibleFrom(document, document->currentSegment + 1, +1));
    case ZEVB_CMD_PREVIOUS_SEGMENT:
      // At segment 1 (or 0) nothing lies before, so 0 keeps the cursor; the check also keeps
      // currentSegment - 1 from wrapping to the largest uint32_t.
      return MoveTo(document, document->currentSegment > 1
                                  ? VisibleFrom(document, document->currentSegment - 1, -1)
                                  : 0);
    case ZEVB_CMD_INSERT_MODE:
      document->insertMode = document->insertMode == 0 ? 1 : 0;
      Refresh(document);
      return ZEV_NO_ERROR;
    case ZEVB_CMD_REFRESH:
      Refresh(document);
      return ZEV_NO_ERROR;
    default:
      break;
  }
  ZEVRECEIVERS r = zev::zevdll::CurrentReceivers();
  if (r.command == nullptr) return ZEV_ERROR_INVALID_FUNCTION;
  return r.command(r.context, window, document, command);
}

extern "C" uint16_t ZEVBGotoSeg(ZEVBDOCUMENT* document, uint32_t segment, uint16_t show) {
  // Unlike MoveTo, an unknown segment is refused, and the redraw happens only when `show` is
  // nonzero.
  if (ZEVBGetSeg(document, segment) == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  document->currentSegment = segment;
  document->currentOffset = 0;
  document->markLength = 0;
  if (show != 0) Refresh(document);
  return ZEV_NO_ERROR;
}

extern "C" uint16_t ZEVBFindGotoSeg(ZEVBDOCUMENT* document, uint32_t segment, uint32_t start,
                                    uint32_t length) {
  ZEVBSEGMENT* s = ZEVBGetSeg(document, segment);
  if (s == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  uint32_t textLength = s->text != nullptr ? static_cast<uint32_t>(std::strlen(s->text)) : 0;
  // A mark that reaches beyond the text is cut at its end.
  if (start > textLength) start = textLength;
  // Start is clamped first so textLength - start cannot wrap. With 10 characters of text, start 12
  // and length 5 become 10 and 0; start 4 and length 20 become 4 and 6. Null text counts as length
  // 0.
  if (length > textLength - start) length = textLength - start;
  document->currentSegment = segment;
  document->currentOffset = start;
  document->markLength = length;
  Refresh(document);
  return ZEV_NO_ERROR;
}

extern "C" uint16_t ZEVBRefreshScreen(ZEVBDOCUMENT* document) {
  if (document == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  Refresh(document);
  return ZEV_NO_ERROR;
}

extern "C" uint16_t ZEVBFuncTopDoc(ZEVBDOCUMENT* document) {
  // ZEVB_CMD_TOP is handled inside ZEVBGenProcessing itself, so the null window is never passed
  // on.
  return ZEVBGenProcessing(nullptr, document, ZEVB_CMD_TOP);
}

extern "C" uint16_t ZEVBInit(void) {
  return ZEV_NO_ERROR;
}

extern "C" uint16_t ZEVBFuncChangeFocusLine(uint16_t line) {
  gSettings.focusLine = line;
  return ZEV_NO_ERROR;
}

extern "C" ZEVBUSERSETTINGS* ZEVBGetUserSettings(void) {
  return &gSettings;
}

extern "C" const ZEVBCOLORS* ZEVBGetColors(void) {
  return &kColors;
}

// Both sizes are zeroed first, so without a cell receiver the caller gets 0 by 0 together with
// ZEV_NO_ERROR.
extern "C" uint16_t ZEVBGetVioCell(uint16_t* width, uint16_t* height) {
  if (width == nullptr || height == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  *width = 0;
  *height = 0;
  ZEVRECEIVERS r = zev::zevdll::CurrentReceivers();
  if (r.cell != nullptr) r.cell(r.context, width, height);
  return ZEV_NO_ERROR;
}

extern "C" uint16_t ZEVBSoftLFInsert(ZEVBDOCUMENT* document) {
  return ZEVBRefreshScreen(document);
}

extern "C" intptr_t ZEVBDispClass(ZEVHWND window, uint32_t message, uintptr_t first,
                                  intptr_t second) {
  ZEVRECEIVERS r = zev::zevdll::CurrentReceivers();
  if (r.windowMessage == nullptr) return 0;
  return r.windowMessage(r.context, window, message, first, second);
}

extern "C" intptr_t HandlePLWWMChar(ZEVHWND window, uint32_t message, uintptr_t first,
                                    intptr_t second, ZEVBDOCUMENT* document) {
  ZEVRECEIVERS r = zev::zevdll::CurrentReceivers();
  if (r.keyMessage == nullptr) return 0;
  return r.keyMessage(r.context, window, message, first, second, document);
}
