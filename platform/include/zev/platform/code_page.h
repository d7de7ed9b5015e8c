// The process's code pages and the double-byte lead-byte test.
// ANSI, OEM and keyboard code pages are settings (environment ZEV_ANSI_CP,
// ZEV_OEM_CP and ZEV_KBD_CP, read at first use); a program or a test may set
// them. The environment is read once, at first use. The keyboard code page
// follows the OEM one unless set on its own.
#pragma once

#include <array>
#include <cstdint>

#include "zev/platform/api.h"

namespace zev::platform {

inline constexpr int kDefaultAnsiCodePage = 1252;
inline constexpr int kDefaultOemCodePage = 850;

ZEV_PLATFORM_API int AnsiCodePage();
ZEV_PLATFORM_API int OemCodePage();
ZEV_PLATFORM_API int KeyboardCodePage();

// A value of 0 goes back to the environment's setting or the default.
ZEV_PLATFORM_API void SetAnsiCodePage(int codePage);
ZEV_PLATFORM_API void SetOemCodePage(int codePage);
ZEV_PLATFORM_API void SetKeyboardCodePage(int codePage);

// Lead bytes of one code page, as a table that a byte loop can test inline.
struct LeadByteTable {
  std::array<bool, 256> lead{};
  bool anyLead = false;  // kept by LeadBytesOf, for passes that skip ahead
  bool operator()(unsigned char byte) const { return lead[byte]; }
  bool any() const { return anyLead; }
};

ZEV_PLATFORM_API LeadByteTable LeadBytesOf(int codePage);
ZEV_PLATFORM_API bool IsDoubleByteCodePage(int codePage);

// Lead-byte test in the ANSI code page (the system's double-byte code page).
ZEV_PLATFORM_API bool IsLeadByte(unsigned char byte);
ZEV_PLATFORM_API bool IsLeadByteInCodePage(int codePage, unsigned char byte);

// The lead-byte table of the current ANSI code page, for byte loops; the
// reference stays valid for the life of the process.
ZEV_PLATFORM_API const LeadByteTable& AnsiLeadBytes();

// Number of bytes of the character starting at text[pos] (1 or 2), never
// reaching past `length`.
ZEV_PLATFORM_API int CharLength(const char* text, std::size_t pos, std::size_t length);

}  // namespace zev::platform
