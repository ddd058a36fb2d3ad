// The nominal-sizes catalog reader: any file loads or is refused with the reader's errors.
#include <cstddef>
#include <cstdint>

#include <boost/property_tree/exceptions.hpp>

#include "common/core/TW_error.h"
#include "common/xml/ParseError.h"
#include "fuzz/input_file.h"
#include "nominalSize/Key.h"
#include "nominalSize/io/Key.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  boost::filesystem::path const l_file(fuzz::writeInput("nominal-sizes.xml", p_data, p_size));
  try {
    nominalSize::io::Key::Init(l_file);
  } catch (nominalSize::io::Key::Error const&) {
  } catch (xml::ParseError const&) {
  } catch (TW_error::TW_Exception const&) {
  } catch (boost::property_tree::ptree_bad_path const&) {
  }
  nominalSize::Key::Clear_Instances();
  return 0;
}
