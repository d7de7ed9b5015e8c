// The host's segments of a WP code text, reshaped after the host segmented it
// (ZEVPOSTSEG2) and put back in document order before the export
// (ZEVPREUNSEG2), through the host's editor documents and tag tables.
#pragma once

#include <cstdint>
#include <string>

#include "zev/zevdll.h"

namespace zev::wp {

// The mode text of documents edited in WordPerfect itself: every
// translatable segment is framed by the editor mode's segment markers.
inline constexpr const char* kEditorMode = "WPWIN6.x";

// Folds runs of hard returns, joins sentences across a single hard return,
// renumbers notes and moves the text after them to the sentence they
// interrupt; writes `segTargetPath` and copies it over `segSourcePath`.
int ReshapeSegments(const std::string& markupName, const std::string& modeText,
                    const std::string& segSourcePath, const std::string& segTargetPath,
                    ZEVHWND progressWindow, const std::int16_t* cancelFlag);

// Puts every note back at its marker and writes the result to `outputPath`.
int GatherNotes(const std::string& markupName, const std::string& segmentedPath,
                const std::string& outputPath, const std::int16_t* cancelFlag);

// The segment markers of the editor mode, as bytes.
std::string SegmentStartMarker(std::uint32_t number, const std::string& text);
std::string SegmentEndMarker();
std::string DocumentStartMarker(std::uint32_t time);

}  // namespace zev::wp
