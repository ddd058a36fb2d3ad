#pragma once
// Test helpers: whole files as bytes, and the expression of a failed assertion.

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <boost/filesystem.hpp>

#include "common/core/TW_error.h"

namespace twtest {

inline std::string fileBytes(boost::filesystem::path const& p) {
  std::ifstream l_in(p.string(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(l_in), {});
}

inline void writeBytes(boost::filesystem::path const& p, std::string const& p_bytes) {
  std::ofstream l_out(p.string(), std::ios::binary);
  l_out << p_bytes;
}

// The expression of the assertion p fails, or "(no assertion)".
inline std::wstring assertionOf(std::function<void()> const& p) {
  try {
    p();
  } catch (TW_error::TW_Exception const& l_e) {
    return l_e.expression();
  }
  return L"(no assertion)";
}

}  // namespace twtest
