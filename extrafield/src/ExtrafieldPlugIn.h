#pragma once
// The Extrafield plug-in object: one static object of the plug-in library, reached by the rest
// of the plug-in through its one-instance record (ExtrafieldPlugIn::a_Instance). It keeps the
// project's attribute values in its own chunk of the model and follows the documents so that
// another model never inherits them.
#include <platform/host/plugin.h>

#include "common/instance/singleton.h"
#include "extrafield/src/ProjectData.h"

namespace extrafields {

class ExtrafieldPlugIn : public CRhinoUtilityPlugIn,
                         public instance::singleton_rough<ExtrafieldPlugIn> {
 public:
  // A second plug-in object is the assertion "_Type::a_Instance == 0".
  ExtrafieldPlugIn();
  ~ExtrafieldPlugIn() override;

  ON_UUID PlugInID() const override;
  const wchar_t* PlugInName() const override;
  // The build text of RhinoPlugInVersion, in wide characters.
  const wchar_t* PlugInVersion() const override;

  // Starts the attribute types, creates the built-in attributes and follows the documents.
  int OnLoadPlugIn() override;
  void OnUnloadPlugIn() override;

  // Every write of a model carries the project's values.
  bool CallWriteDocument(const CRhinoFileWriteOptions& p_options) override;
  // The project's values; 0 after the "Unknown exception thrown." alert.
  int WriteDocument(CRhinoDoc& p_doc, ON_BinaryArchive& p_archive,
                    const CRhinoFileWriteOptions& p_options) override;
  // An opened model's values replace the project's (1); a chunk that cannot be read leaves
  // them empty, warns naming the model file and gives 0. Import, insert and paste keep the open
  // model's values.
  int ReadDocument(CRhinoDoc& p_doc, ON_BinaryArchive& p_archive,
                   const CRhinoFileReadOptions& p_options) override;
  // One new "Attributes" page; none while the host still holds the page of an earlier call
  // (shown as "Unknown exception thrown.").
  void AddPagesToObjectPropertiesDialog(
      ON_SimpleArray<CRhinoObjectPropertiesDialogPage*>& p_pages) override;

 private:
  ON_wString a_version;
  ProjectWatcher a_watcher;
};

}  // namespace extrafields
