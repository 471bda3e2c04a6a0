#pragma once

#include <cstdint>
#include <string>

namespace qx {

// The integer types of the original run-time library. Arithmetic that the controls do "in
// 16 bits" is written with these and narrowed back explicitly, so wrap-around is visible.
using Integer = std::int16_t;
using Longint = std::int32_t;
using Byte = std::uint8_t;
using Word = std::uint16_t;
using Cardinal = std::uint32_t;
using Boolean = bool;

// Text inside the library: code page 1252 bytes. Short strings hold at most 255 of them.
using String = std::string;
inline constexpr std::size_t ShortStringMax = 255;

// C++ integer division already truncates toward zero, as the original's div does; these
// helpers only make the width of an intermediate result explicit.
constexpr Integer Int16(long long v) {
    return static_cast<Integer>(static_cast<std::uint16_t>(v));
}
constexpr Longint Int32(long long v) {
    return static_cast<Longint>(static_cast<std::uint32_t>(v));
}

} // namespace qx
