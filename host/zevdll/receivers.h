// The receivers that the program installs for what needs a window system.
#pragma once

#include "zev/zevdll.h"

namespace zev::zevdll {

// A copy of the receivers installed now (all members null when none are).
ZEVRECEIVERS CurrentReceivers();

}  // namespace zev::zevdll
