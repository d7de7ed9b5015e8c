// Export marker of the platform library. The platform library stands where the
// operating system's services stood: one copy per process, shared by every
// component loaded into it, so that a message presenter or a code page set by
// the host is seen by the exits it loads.
#pragma once

#define ZEV_PLATFORM_API __attribute__((visibility("default")))
