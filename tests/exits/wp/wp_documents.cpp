/*
 * Builds WordPerfect 6 test documents byte by byte. Code and the small helpers make code streams
 * for a body or a text packet, and Build lays out the header, the packet index, the packet data
 * and the body. PacketsOffset and TextOffset compute the same positions Build writes, so a test
 * can learn where its text starts without building. Every multi-byte number goes out
 * little-endian.
 */
#include "wp_documents.h"

namespace zev::test::wp {
namespace {

// Writes the low two bytes of v, low byte first; any higher bits are dropped.
void Put16(std::string* s, std::uint32_t v) {
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Little-endian 32 bits as two 16-bit halves: 0x00012345 gives 45 23 01 00.
void Put32(std::string* s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

std::uint32_t IndexOffset(const Document& d) {
  return d.extendedHeader ? 512 : 16;
}

std::uint32_t PacketsOffset(const Document& d) {
  // Each index entry takes 14 bytes, and one entry comes before the packets' own, so a plain
  // header with one packet puts the packet data at 16 + 14 * 2 = 44.
  return IndexOffset(d) + 14 * static_cast<std::uint32_t>(d.packets.size() + 1);
}

}  // namespace

std::string Code(std::uint8_t group, std::uint8_t subgroup, const std::string& data,
                 std::initializer_list<std::uint16_t> packets, std::uint8_t flags) {
  std::string code;
  code += static_cast<char>(group);
  code += static_cast<char>(subgroup);
  Put16(&code, 0);
  // Bit 0x80 of the flags marks that a count byte and the 16-bit packet numbers follow.
  code += static_cast<char>(flags | (packets.size() > 0 ? 0x80 : 0));
  if (packets.size() > 0) {
    code += static_cast<char>(packets.size());
    for (std::uint16_t p : packets) Put16(&code, p);
  }
  Put16(&code, static_cast<std::uint32_t>(data.size()));
  code += data;
  // The length counts the code and its 3-byte tail (the length again and the group): FootnoteEnd
  // has 7 bytes here and gets a length of 10.
  std::uint32_t length = static_cast<std::uint32_t>(code.size() + 3);
  code[2] = static_cast<char>(length & 0xFF);
  code[3] = static_cast<char>(length >> 8);
  Put16(&code, length);
  code += static_cast<char>(group);
  return code;
}

std::string Words(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == ' ') c = '\x80';
  return out;
}

std::string Ext(std::uint8_t number, std::uint8_t set) {
  return std::string{'\xF0', static_cast<char>(number), static_cast<char>(set), '\xF0'};
}

std::string On(std::uint8_t attribute) {
  return std::string{'\xF2', static_cast<char>(attribute), '\xF2'};
}

std::string Off(std::uint8_t attribute) {
  return std::string{'\xF3', static_cast<char>(attribute), '\xF3'};
}

std::string Footnote(std::uint16_t packet) {
  return Code(0xD7, 0x00, std::string(2, '\0'), {packet});
}

std::string FootnoteEnd() {
  return Code(0xD7, 0x01);
}

std::string Header(std::uint8_t subgroup, std::uint16_t packet) {
  return Code(0xD6, subgroup, std::string(2, '\0'), {packet});
}

Packet TextPacket(const std::string& stream) {
  Packet p;
  // A 10-byte header of a 16-bit 1, a 32-bit 10 and the stream's size, so the data is 10 bytes
  // longer than the stream.
  Put16(&p.data, 1);
  Put32(&p.data, 10);
  Put32(&p.data, static_cast<std::uint32_t>(stream.size()));
  p.data += stream;
  return p;
}

std::uint32_t TextOffset(const Document& d) {
  std::uint32_t offset = PacketsOffset(d);
  for (const Packet& p : d.packets) offset += static_cast<std::uint32_t>(p.data.size());
  return offset;
}

std::string Build(const Document& d) {
  std::string out = "\xFFWPC";
  Put32(&out, TextOffset(d));
  out += static_cast<char>(d.product);
  out += '\x0A';
  out += static_cast<char>(d.major);
  out += '\0';
  Put16(&out, d.key);
  // Points to the index only in an extended header; a plain header has 0 here.
  Put16(&out, d.extendedHeader ? IndexOffset(d) : 0);
  if (d.extendedHeader) {
    Put16(&out, 5);
    Put16(&out, 0);
    Put32(&out, 0);  // the file size, set below
    out.resize(IndexOffset(d), '\0');
  }
  out += '\x02';
  out += '\0';
  // The first index entry: its 16-bit field counts every entry, this one included, and 10 zero
  // bytes make it 14 bytes like the rest.
  Put16(&out, static_cast<std::uint32_t>(d.packets.size() + 1));
  out.append(10, '\0');
  // Entries hand out data offsets in index order, the order in which the data is appended below.
  std::uint32_t offset = PacketsOffset(d);
  for (const Packet& p : d.packets) {
    out += static_cast<char>(p.flags);
    out += static_cast<char>(p.type);
    Put16(&out, 1);
    Put16(&out, 0);
    Put32(&out, static_cast<std::uint32_t>(p.data.size()));
    Put32(&out, offset);
    offset += static_cast<std::uint32_t>(p.data.size());
  }
  for (const Packet& p : d.packets) out += p.data;
  out += d.body;
  if (d.extendedHeader) {
    std::string size;
    Put32(&size, static_cast<std::uint32_t>(out.size()));
    // Offset 20 (16 + 2 + 2) is the 32-bit size field written as 0 earlier, filled now that the
    // whole file exists.
    out.replace(20, 4, size);
  }
  return out;
}

}  // namespace zev::test::wp
