// The attribute specification reader: any file loads or is refused with the reader's errors.
// Every input starts from the declared dependency; what a load declares stays, as it does in
// the host, so later inputs meet it as duplicates.
#include <cstddef>
#include <cstdint>

#include <boost/optional.hpp>
#include <boost/property_tree/exceptions.hpp>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/spec/Parse.h"
#include "common/core/TW_error.h"
#include "fuzz/input_file.h"

namespace attribute {
namespace sdk {
namespace spec {
struct ParseTesting {
  static void reset() {
    Parse::a_Guard = Parse::Guard();
    Parse::a_Guard.declareDependency();
  }
};
}  // namespace spec
}  // namespace sdk
}  // namespace attribute

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  using namespace attribute::sdk;
  Type::Init();
  spec::ParseTesting::reset();
  boost::filesystem::path const l_file(fuzz::writeInput("spec.xml", p_data, p_size));
  boost::optional<DuplicateAttribute> l_duplicates;
  try {
    spec::Parse const l_parse(l_duplicates, l_file);
  } catch (spec::Parse::Error const&) {
  } catch (TW_error::TW_Exception const&) {
  } catch (Attribute::NameError const&) {
  } catch (boost::property_tree::ptree_bad_data const&) {
  }
  return 0;
}
