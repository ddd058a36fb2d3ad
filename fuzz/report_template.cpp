// The report template reader: any file is parsed and bound to the global population, or
// refused with the errors the report command reports.
#include <cstddef>
#include <cstdint>

#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "extrafield/src/report/Error.h"
#include "extrafield/src/report/Template.h"
#include "fuzz/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  attribute::sdk::Type::Init();
  attribute::sdk::GlobalPopulation::Get_Instance();
  extrafields::report::Template l_template(fuzz::writeInput("report.tpl", p_data, p_size));
  try {
    l_template.load();
  } catch (extrafields::report::Template::ParsingError const&) {
  } catch (extrafields::report::Error const&) {
  } catch (attribute::sdk::Population::MissingAttribute const&) {
  }
  return 0;
}
