#pragma once
// The catalog-usage watcher: the read records of every kind of used catalog data exist while a
// whole model is opened (not merged, imported or pasted) and the write records while a whole
// model is saved (not exported, not copied to the clipboard). After an open it shows each
// kind's reading message and, when the model's items differ from the catalogs, lets the designer
// choose per kind: update the model (TW_UpdateFromCatalogs, posted), update the catalog or
// create a new catalog from the model. At most one watcher exists.

#include <platform/rhino.h>

#include "common/instance/singleton.h"

namespace hostkit {
class Doc;
}

namespace tw {
namespace usedCatalogData {

class Watcher : public CRhinoEventWatcher, public instance::singleton_rough<Watcher> {
 public:
  Watcher();
  ~Watcher() override;

  void OnBeginOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                           bool p_reference) override;
  void OnEndOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                         bool p_reference) override;
  void OnBeginSaveDocument(CRhinoDoc& p_doc, const wchar_t* p_filename,
                           bool p_exportSelected) override;
  void OnEndSaveDocument(CRhinoDoc& p_doc, const wchar_t* p_filename,
                         bool p_exportSelected) override;
  // The model update records kept for the closing document are released.
  void OnCloseDocument(CRhinoDoc& p_doc) override;
};

// The check after a whole-model open: the kinds' reading messages, the update-actions dialog
// when anything differs and the chosen actions, then the read records end.
void checkUsedCatalogData(hostkit::Doc& p_doc);

}  // namespace usedCatalogData
}  // namespace tw
