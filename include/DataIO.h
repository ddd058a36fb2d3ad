#pragma once
// tw::DataIO: whether a model is being read (opened or pasted) and the objects added to a
// document while it is. The manipulation watcher begins a read at the begin-open event of an
// open or a paste and ends it at the matching end-open event; the model-data reader asks
// whether any object read so far carries piping data.

#include <cstdint>
#include <string>
#include <vector>

class CRhinoObject;

namespace tw {

class DataIO {
 public:
  // An outermost read starts with an empty list (assertion "a_ReadObjects.empty()"), from the
  // named file, and with no block of model data read yet.
  static void BeginRead(std::wstring const& p_file = std::wstring());
  // Ends the innermost read; the list is emptied when no read is left.
  static void EndRead();
  static bool IsReading() { return a_IsReading > 0; }
  // Assertions "p_object" and "a_IsReading".
  static void AddReadObject(CRhinoObject* p_object);
  // An object deleted while the read goes on leaves the list.
  static void DropReadObject(CRhinoObject const* p_object);
  // No object read so far carries the plug-in's user data.
  static bool HasNoPipingReadObjects();
  static std::vector<CRhinoObject*> const& ReadObjects() { return a_ReadObjects; }
  // The file of the outermost read (empty when not named).
  static std::wstring const& File() { return a_File; }
  // The plug-in's block of model data was read whole in the outermost read, or its failure
  // was already alerted.
  static void Set_BlockRead() { a_BlockRead = true; }
  static bool BlockRead() { return a_BlockRead; }
  // The alert of a read that found piping objects but no readable block of model data, or a
  // damaged block: the connections are lost. The read's block counts as reported.
  static void AlertBlockNotFound();

 private:
  static std::int16_t a_IsReading;
  static std::wstring a_File;
  static bool a_BlockRead;
  static std::vector<CRhinoObject*> a_ReadObjects;
};

}  // namespace tw
