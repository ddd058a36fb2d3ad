/*
 * Runs the specification loader as a command and turns its outcome into a command result. The work
 * happens in the constructor of Parse, so building l_parse is the whole run and the object itself
 * is not used afterwards.
 */
#include "extrafield/commands/LoadSpec.h"

#include <platform/on/uuid.h>

#include <boost/optional.hpp>

#include "attribute/sdk/Population.h"
#include "attribute/sdk/spec/Parse.h"
#include "extrafield/src/Alert.h"

namespace extrafields {
namespace command {

LoadSpec::LoadSpec() : CRhinoCommand(false, false, nullptr, false) { EnableUndo(false); }

LoadSpec::~LoadSpec() = default;

ON_UUID LoadSpec::CommandUUID() {
  return ON_UuidFromString("469456BE-A588-41CD-BF5A-89B9E16D1307");
}

const wchar_t* LoadSpec::EnglishCommandName() { return L"XF_LoadSpec"; }

CRhinoCommand::result LoadSpec::RunCommand(const CRhinoCommandContext&) {
  try {
    // Names declared twice were ignored by the loader; nothing is said about them.
    boost::optional<attribute::sdk::DuplicateAttribute> l_duplicates;
    attribute::sdk::spec::Parse const l_parse(l_duplicates, boost::none);
    return success;
  } catch (attribute::sdk::spec::Parse::Error const& l_error) {
    // The loader's own error counts as a cancelled command after its message; other exceptions end
    // as failure below.
    alert(l_error.message());
    return cancel;
  } catch (...) {
    alertUnknownException();
    return failure;
  }
}

namespace {
LoadSpec g_loadSpecCommand;
}  // namespace

}  // namespace command
}  // namespace extrafields
