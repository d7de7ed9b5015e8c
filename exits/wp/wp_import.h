// Import: a WordPerfect 6 document becomes its WP code text.
#pragma once

#include <cstdint>
#include <string>

#include "zev/zevdll.h"

namespace zev::wp {

// Writes the WP code text of `sourcePath` to `outputPath`, reporting progress
// to `progressWindow` and stopping when the host sets `cancelFlag`. The
// result is kDone or why it failed; after a failure the output is removed
// and the user has been told why (a message 817-820 naming the document, or
// the report of the file service that failed), unless the user cancelled.
int ImportDocument(const std::string& sourcePath, const std::string& outputPath,
                   ZEVHWND progressWindow, const std::int16_t* cancelFlag);

// The host's name of the document a file of a folder belongs to: the
// folder path (the file's path without its last two parts), "/" and the
// file name; empty for a path that has no two parts to take away.
std::string HostDocumentName(const std::string& path);

// The name messages give a document: its long name as the host keeps it
// (the folder path, "/" and the file name), else the file name.
std::string DisplayName(const std::string& path);

// Tells the user why a pass over a document failed: the host message 817-820
// with the name; other failures have been shown where they happened.
void ShowDocumentFailure(int result, const std::string& name);

}  // namespace zev::wp
