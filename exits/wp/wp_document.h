// The parts of a WordPerfect 6 file before its text: the header, the index
// and the packets the index describes, read and checked as the import and
// the export need them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "wp_host_file.h"

namespace zev::wp {

// Results of the passes: 0, a host message number for a document that is
// not what it should be, a code of the host's file services (already shown
// to the user), or one of these.
inline constexpr int kDone = 0;
inline constexpr int kCancelled = -1;
inline constexpr int kNoMemory = 8;
inline constexpr int kWrongVersion = 817;    // product type not 1 or major version not 2
inline constexpr int kEncrypted = 818;       // protected with a password
inline constexpr int kBadCode = 819;         // a code that cannot be read
inline constexpr int kNotWordPerfect = 820;  // no "WPC" signature, or it ends inside its header

// The 14-byte entry of a packet.
struct IndexEntry {
  std::array<std::uint8_t, 14> bytes{};
  std::uint8_t flags() const { return bytes[0]; }
  std::uint8_t type() const { return bytes[1]; }
  std::uint16_t word2() const { return static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8); }
  std::uint32_t size() const { return Get32(6); }
  std::uint32_t offset() const { return Get32(10); }
  void setSize(std::uint32_t v) { Put32(6, v); }
  void setOffset(std::uint32_t v) { Put32(10, v); }

 private:
  std::uint32_t Get32(int at) const {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  }
  void Put32(int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
};

struct DocumentHeader {
  std::array<std::uint8_t, 24> bytes{};
  std::uint32_t headerSize = 16;  // 16, or 24 with the extended header
  std::uint32_t documentOffset = 0;
  std::uint32_t indexOffset = 16;
  std::array<std::uint8_t, 14> indexHeader{};
  std::vector<IndexEntry> packets;  // packet n is packets[n - 1]
  std::uint32_t fileSize = 0;

  std::uint32_t indexEnd() const {
    return indexOffset + 14 * static_cast<std::uint32_t>(packets.size() + 1);
  }
  // The packet with number n (0 read as 1), or null.
  const IndexEntry* Packet(std::uint32_t number) const;
};

// Reads and checks the header and index of an open file: 820 for a file
// that is not a WordPerfect file or ends inside its header or index, 817 for
// another product or version, 818 for a document with a password, 819 for
// an index whose packets lie outside the area before the text.
int ReadDocumentHeader(HostFile& file, DocumentHeader* header);

// A packet's bytes and where its code stream lies in them.
struct PacketData {
  std::uint32_t number = 0;
  std::uint32_t fileOffset = 0;
  std::vector<std::uint8_t> bytes;
  std::uint32_t streamBegin = 0;  // within bytes
  std::uint32_t streamEnd = 0;
};

// Reads packet `number` (0 read as 1). False when the index has no such
// packet or the packet cannot hold a code stream (LocateStream); `status`
// receives a file error.
bool ReadPacket(HostFile& file, const DocumentHeader& header, std::uint32_t number,
                PacketData* packet, std::uint16_t* status);

// Finds the code stream in a packet's bytes: after its header of at least 10
// bytes, cut to the packet. False for a packet that cannot hold one.
bool LocateStream(PacketData* packet);

// The number of the packet a note or header code refers to: its first
// prefix identifier, the 16-bit value at byte 6.
std::uint32_t PacketNumberOf(const std::uint8_t* code, std::size_t size);

// Little-endian fields.
inline std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t Get32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace zev::wp
