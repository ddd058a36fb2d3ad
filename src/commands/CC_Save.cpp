// TW_CC_Save: writes the active component catalog to its files.
#include <boost/filesystem/operations.hpp>
#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "SaveCatalog.h"
#include "ScriptCommand.h"
#include "commands/Names.h"
#include "component/Catalog.h"
#include "component/io/Transaction.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"

namespace commands {

void saveCatalogOrFail(tw::component::io::Transaction& p_transaction) {
  if (!tw::component::io::commitCatalog(p_transaction, tw::component::io::componentsFilePath()))
    throw hostkit::CommandException(CRhinoCommand::failure);
}

void saveCatalogOrFail() {
  tw::component::io::Transaction l_transaction;
  saveCatalogOrFail(l_transaction);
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
