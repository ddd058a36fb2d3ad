/*
 * Cuts one fuzz input into exactly p_parts texts, padding with empty ones when the input has too
 * few cut lines.
 */
#pragma once
// An input that stands for several files: the parts between lines "--8<--", in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

inline std::vector<std::string> splitInput(const std::uint8_t* p_data, std::size_t p_size,
                                           std::size_t p_parts) {
  std::string const l_text(reinterpret_cast<char const*>(p_data), p_size);
  std::string const l_cut = "\n--8<--\n";
  std::vector<std::string> l_parts;
  std::size_t l_at = 0;
  // Stops one part short, so the rest goes whole into the last part: with 3 parts, a third cut
  // line stays as text.
  while (l_parts.size() + 1 < p_parts) {
    std::size_t const l_found = l_text.find(l_cut, l_at);
    if (l_found == std::string::npos) break;
    l_parts.push_back(l_text.substr(l_at, l_found - l_at));
    l_at = l_found + l_cut.size();
  }
  l_parts.push_back(l_text.substr(std::min(l_at, l_text.size())));
  l_parts.resize(p_parts);
  return l_parts;
}

}  // namespace fuzz
