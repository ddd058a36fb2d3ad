#pragma once
// TW_UpdateFromCatalogs: after a model open in which the designer chose "Update model", restores
// in memory the catalogs' own definitions of every item the model defined otherwise (every
// kind), then rebuilds every pipe and elbow of the model with them. The watcher keeps the read
// records of that open for it and posts it to run before the next command of the plug-in.
#include "ScriptCommand.h"
#include "common/instance/singleton.h"

namespace hostkit {
class Doc;
}

namespace commands {

class UpdateFromCatalogs : public tw::ScriptCommand,
                           public instance::singleton_rough<UpdateFromCatalogs> {
 public:
  UpdateFromCatalogs();
  ~UpdateFromCatalogs() override;

  // Keeps the current read records of the five kinds (the former ones are released) for the
  // document and posts the command.
  static void postModelUpdate(hostkit::Doc& p_doc);
  // Releases the kept records (a created catalog no longer holds their items).
  static void release();
  // Releases them when they came from that document (it closes).
  static void releaseFor(unsigned int p_docSerial);

 private:
  void run(bool p_scripted) override;
};

}  // namespace commands
