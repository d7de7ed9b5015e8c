/*
 * Reads the 16- or 24-byte header of a WordPerfect file, then its 14-byte index header and the
 * 14-byte packet entries after it, and checks that every non-empty packet lies between the end of
 * the index and the start of the text. ReadDocumentHeader must run first, because Packet,
 * ReadPacket and the export look packets up in the list it fills. LocateStream then finds the code
 * stream inside the bytes of one packet.
 */
#include "wp_document.h"

#include <algorithm>

namespace zev::wp {
namespace {

constexpr std::uint8_t kSignature[4] = {0xFF, 'W', 'P', 'C'};

// A file error of the services is passed on; a file that ends early is a
// document that ends inside its header.
int HeaderReadFailure(std::uint16_t rc) {
  return rc == ZEV_ERROR_INVALID_DATA ? kNotWordPerfect : rc;
}

}  // namespace

const IndexEntry* DocumentHeader::Packet(std::uint32_t number) const {
  if (number == 0) number = 1;
  return number <= packets.size() ? &packets[number - 1] : nullptr;
}

int ReadDocumentHeader(HostFile& file, DocumentHeader* header) {
  *header = DocumentHeader();
  if (std::uint16_t rc = file.Size(&header->fileSize)) return rc;
  std::uint32_t got = 0;
  // Asks for the extended header's 24 bytes, but a shorter file still passes when the 16 basic
  // bytes arrived; got tells which case applies.
  if (std::uint16_t rc = file.ReadAt(0, header->bytes.data(), 24, &got)) return rc;
  if (got < 4 || !std::equal(kSignature, kSignature + 4, header->bytes.begin()))
    return kNotWordPerfect;
  if (got < 16) return kNotWordPerfect;
  const std::uint8_t* h = header->bytes.data();
  if (h[8] != 1 || h[10] != 2) return kWrongVersion;
  if (Get16(h + 12) != 0) return kEncrypted;
  std::uint16_t indexField = Get16(h + 14);
  // An index field of 16 or less puts the index straight after the basic header. A field of 30
  // gives a 24-byte header with the index at 30, and 20 is refused because it would overlap the
  // extended header.
  if (indexField <= 16) {
    header->headerSize = 16;
    header->indexOffset = 16;
  } else {
    // The index follows the extended header.
    if (got < 24 || indexField < 24) return kNotWordPerfect;
    header->headerSize = 24;
    header->indexOffset = indexField;
  }
  header->documentOffset = Get32(h + 4);

  if (std::uint16_t rc = file.ReadExactly(header->indexOffset, header->indexHeader.data(), 14))
    return HeaderReadFailure(rc);
  // When the first byte is 2, the count at byte 2 includes the index header itself; otherwise
  // there are no packets. A count of 4 reads 3 entries of 14 bytes from indexOffset + 14.
  std::uint32_t count = header->indexHeader[0] == 2 ? Get16(header->indexHeader.data() + 2) : 1;
  if (count > 1) {
    std::vector<std::uint8_t> entries(static_cast<std::size_t>(count - 1) * 14);
    if (std::uint16_t rc = file.ReadExactly(header->indexOffset + 14, entries.data(),
                                            static_cast<std::uint32_t>(entries.size())))
      return HeaderReadFailure(rc);
    header->packets.resize(count - 1);
    for (std::uint32_t i = 0; i + 1 < count; ++i)
      std::copy_n(entries.begin() + 14 * i, 14, header->packets[i].bytes.begin());
  }
  // The text starts after the index and within the file.
  if (header->documentOffset < header->indexEnd() || header->documentOffset > header->fileSize)
    return kNotWordPerfect;
  // Packets lie between the index and the text: the export rebuilds that
  // area and takes the packets from it.
  for (const IndexEntry& e : header->packets) {
    // An empty packet holds no bytes, so its offset is not checked.
    if (e.size() == 0) continue;
    if (e.offset() < header->indexEnd() ||
        static_cast<std::uint64_t>(e.offset()) + e.size() > header->documentOffset)
      return kBadCode;
  }
  return kDone;
}

bool ReadPacket(HostFile& file, const DocumentHeader& header, std::uint32_t number,
                PacketData* packet, std::uint16_t* status) {
  *status = ZEV_NO_ERROR;
  const IndexEntry* entry = header.Packet(number);
  if (entry == nullptr || entry->size() < 10) return false;
  // Stores the number after 0 is mapped to 1, the same slot that Packet used.
  packet->number = number == 0 ? 1 : number;
  packet->fileOffset = entry->offset();
  packet->bytes.assign(entry->size(), 0);
  if (std::uint16_t rc = file.ReadExactly(entry->offset(), packet->bytes.data(), entry->size())) {
    *status = rc;
    return false;
  }
  return LocateStream(packet);
}

bool LocateStream(PacketData* packet) {
  std::uint32_t size = static_cast<std::uint32_t>(packet->bytes.size());
  if (size < 10) return false;
  // Bytes 2-5 give the start of the stream within the packet and bytes 6-9 its length. A start
  // inside the 10-byte packet header, or past the end of the packet, rejects the packet.
  std::uint32_t begin = Get32(packet->bytes.data() + 2);
  std::uint32_t length = Get32(packet->bytes.data() + 6);
  if (begin < 10 || begin > size) return false;
  packet->streamBegin = begin;
  // A length that overruns the packet is cut: with size 50, begin 20 and length 100, streamEnd is
  // 50.
  packet->streamEnd = begin + std::min(length, size - begin);
  return true;
}

std::uint32_t PacketNumberOf(const std::uint8_t* code, std::size_t size) {
  // A 7-byte code has only byte 6 to use, and a shorter code gives packet 1. In both forms a value
  // of 0 is read as 1.
  if (size < 8) return size < 7 ? 1 : (code[6] == 0 ? 1 : code[6]);
  std::uint32_t number = Get16(code + 6);
  return number == 0 ? 1 : number;
}

}  // namespace zev::wp
