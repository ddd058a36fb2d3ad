// TW_CC_Save: writes the active component catalog to its files.
#include <boost/filesystem/operations.hpp>
#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "SaveCatalog.h"
#include "ScriptCommand.h"
#include "commands/Names.h"
#include "component/Catalog.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"

namespace commands {

void saveCatalogOrFail() {
  bool l_saved = false;
  try {
    l_saved = tw::component::io::saveCatalog(tw::component::io::componentsFilePath());
  } catch (boost::property_tree::xml_parser_error const& l_error) {
    hostkit::alert(l_error.what());
  } catch (boost::filesystem::filesystem_error const& l_error) {
    hostkit::alert(hostkit::fileErrorText(l_error).c_str());
  }
  if (!l_saved) throw hostkit::CommandException(CRhinoCommand::failure);
}

class CC_Save : public tw::ScriptCommand {
 public:
  CC_Save() : tw::ScriptCommand("1BEAA21B-20D2-4A0D-AF9D-D06D879B96D9", names::CC_Save) {}
  ~CC_Save() override;

 private:
  // The components file, the stereotypes file and the component attribute values; nothing
  // without an active catalog.
  void run(bool) override { saveCatalogOrFail(); }
};

CC_Save::~CC_Save() = default;

namespace {
CC_Save g_save;
}  // namespace

}  // namespace commands
