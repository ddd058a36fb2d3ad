// The key rule of the command-option catalogues: the host's option value names.
#include <platform/rhino.h>

#include "nominalSize/Catalog.h"

namespace nominalSize {

bool OptionNameRule<RhinoOptionTag>::accepts(std::wstring const& p) {
  return CRhinoGet::IsValidOptionValueName(p.c_str());
}

}  // namespace nominalSize
