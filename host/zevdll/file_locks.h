// Sharing between programs: the handles of one program share one advisory
// lock per file (flock, held on a descriptor of its own), so that a program
// may open a file it holds a second time, while another program that opens
// it through these calls, or replaces, moves or deletes it, is refused.
#pragma once

#include <sys/types.h>

#include <utility>

#include "outcome.h"

namespace zev::zevdll {

enum class Share { None, Readers, Exclusive };

using FileKey = std::pair<dev_t, ino_t>;

// Takes (or joins) this program's lock on the open file `fd`; `*key` names
// it for the release. Share::None takes nothing (and *key stays empty).
Outcome AcquireShare(int fd, Share share, FileKey* key);
void ReleaseShare(const FileKey& key);
void ReleaseAllShares();

// Refuses when another program holds a lock on the file at `path`.
Outcome NotInUseElsewhere(const std::string& path);

}  // namespace zev::zevdll
