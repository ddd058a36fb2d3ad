// The formula language: any text reads as a formula or is refused (assertion "l_status", or
// nesting too deep); a formula read back from its written text is the same formula.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "attribute/sdk/io/Formula.h"
#include "common/core/TW_error.h"
#include "common/xml/ParseError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  std::wstring const l_text(p_data, p_data + p_size);
  std::wstring l_written;
  try {
    l_written = attribute::sdk::io::Formula::Read(l_text).toString();
  } catch (TW_error::TW_Exception const&) {
    return 0;
  } catch (xml::ParseError const&) {
    return 0;
  }
  if (attribute::sdk::io::Formula::Read(l_written).toString() != l_written) std::abort();
  return 0;
}
