#pragma once
// Stored text: UTF-16 units as little-endian bytes, read into wide strings.
#include <platform/on/string.h>

#include <cstdint>

namespace pf {

// The p_count units at p_bytes into p_text; false, p_text unchanged, when they are no valid
// UTF-16.
bool storedUnitsToWide(const unsigned char* p_bytes, std::uint32_t p_count, ON_wString& p_text);

}  // namespace pf
