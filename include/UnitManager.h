#pragma once
// The model unit and the piping objects.
//
// tw::UnitManager checks, while the host's "Options" command converts the model unit, that
// every transform handed to piping data is the one uniform scale of the conversion, and then
// either rescales the remembered pipe radii (the objects were scaled) or has the command undone
// (they were not, and the model holds piping objects).
//
// tw::UnitEventWatcher keeps the settings' unit and tolerances equal to the model's.

#include <memory>

#include <platform/rhino.h>

namespace tw {

class UnitManager {
 public:
  // The model unit is being converted (the host's "Options" command runs).
  static bool IsConverting() { return a_Converting; }
  static void Set_Converting(bool p_on) { a_Converting = p_on; }

  // The transform of a piping data during a conversion (assertions "IsConverting()" and
  // "p_transformation == ON_Xform (a_Coeff)"); the first one gives the factor.
  static void checkTransform(ON_Xform const& p_transformation);
  // 1: nothing was scaled; 2: the objects were scaled by the unit factor (assertion
  // "l_coeff == a_Coeff" for another factor).
  static int conversionKind(ON_UnitSystem const& p_old, ON_3dmUnitsAndTolerances const& p_new);
  // The model unit changed: radii rescaled, or the undo of the command requested after the
  // alert when piping objects were not scaled.
  static void onUnitChange(ON_UnitSystem const& p_old, ON_3dmUnitsAndTolerances const& p_new);
  // Forgets the recorded conversion (end of every command).
  static void reset();

  static bool HasTransformation() { return a_HasTransformation; }
  static double Get_Coeff() { return a_Coeff; }

 private:
  static bool a_Converting;
  static bool a_HasTransformation;
  static ON_Xform a_Transformation;
  static double a_Coeff;
};

class UnitEventWatcher : public CRhinoEventWatcher {
 public:
  UnitEventWatcher();
  ~UnitEventWatcher() override;

  void OnCloseDocument(CRhinoDoc& p_doc) override;
  // The document's units are stored and published.
  void OnNewDocument(CRhinoDoc& p_doc) override;
  // As a new document when none is open (a read into an open one keeps the stored units).
  void OnBeginOpenDocument(CRhinoDoc& p_doc, const wchar_t* p_filename, bool p_merge,
                           bool p_reference) override;
  // A changed unit goes to the unit manager; a changed unit or tolerance is published.
  void OnDocumentPropertiesChanged(CRhinoDoc& p_doc) override;

  ON_UnitSystem const* unitSystem() const { return a_unitSystem.get(); }

 private:
  std::unique_ptr<ON_UnitSystem> a_unitSystem;
};

// The settings' unit and tolerances take the document's.
void publishUnits(ON_3dmUnitsAndTolerances const& p_units);

}  // namespace tw
