// WordPerfect 6 documents made for the tests: codes and packets put together
// by hand, so that each test shows the bytes it is about.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zev::test::wp {

// A multi-byte code: group, subgroup, length, flags, the prefix identifiers
// (packet numbers) when there are any, the size of the data, the data, the
// length again and the group.
std::string Code(std::uint8_t group, std::uint8_t subgroup, const std::string& data = {},
                 std::initializer_list<std::uint16_t> packets = {}, std::uint8_t flags = 0);
// An extended character.
std::string Ext(std::uint8_t number, std::uint8_t set);
// Attribute on and off ("[Bold]" is 12).
std::string On(std::uint8_t attribute);
std::string Off(std::uint8_t attribute);
// Text as WordPerfect keeps it: blanks are soft spaces (0x80).
std::string Words(const std::string& text);
// Codes the tests use often.
inline const std::string kSoftSpace = "\x80";
inline const std::string kHardReturn = "\xCC";
std::string Footnote(std::uint16_t packet);  // D7 00 ... (its end is FootnoteEnd())
std::string FootnoteEnd();                   // D7 01
std::string Header(std::uint8_t subgroup, std::uint16_t packet);  // D6 00-05

struct Packet {
  std::uint8_t type = 8;  // 8: a text (notes, headers)
  std::uint8_t flags = 2;
  std::string data;
};
// A text packet: its 10-byte header and the code stream.
Packet TextPacket(const std::string& stream);

struct Document {
  std::string body;
  std::vector<Packet> packets;
  bool extendedHeader = false;  // a 24-byte header, the index at 512
  std::uint8_t product = 1;
  std::uint8_t major = 2;
  std::uint16_t key = 0;
};

// The bytes of the document: header, index, packets in index order, text.
std::string Build(const Document& document);
// Where the text starts in a built document.
std::uint32_t TextOffset(const Document& document);

}  // namespace zev::test::wp
