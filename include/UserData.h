#pragma once
// tw::UserData: the base of every user data that the plug-in attaches to a host object. A host
// user data (kept, copied, transformed and saved with its object) that owns a list of link ends
// (assembling::Assemblable) joining it to the user data of other objects, and remembers the
// object that carries it.
//
// Saved form (the user-data chunk), also the first record of every piping element and the
// whole of a label:
//   chunk 1.0 { owner id (UUID); link count (size); each link's record }
// Which end is linked to which is written apart, in the plug-in's model data.

#include <exception>
#include <set>
#include <string>

#include <platform/rhino.h>

#include "assembling/Assemblable.h"
#include "common/io/BinaryArchive.h"
#include "common/io/Chunk.h"

namespace hostkit {
class Doc;
class Layer;
}  // namespace hostkit

namespace assembling {
class ObjectLinkClassId;
}

namespace tw {

// A user data reached through links has no owner object.
struct UDwoOwnerError : std::exception {
  char const* what() const noexcept override { return "A piping data has no owner object."; }
};

class UserData : public ON_UserData, public assembling::Assemblable {
  ON_OBJECT_DECLARE(UserData);

 public:
  static ::io::Version const a_Version;  // 1.0

  // No owner, nil owner id, the plug-in's application id, no links.
  UserData();
  // Attaches itself to p_owner under p_id (assertion "l_status == TRUE" when refused), then
  // moves the owner to the layer.
  UserData(hostkit::Layer const& p_layer, ON_UUID const& p_id, CRhinoObject* p_owner);
  UserData(UserData const&) = delete;
  UserData& operator=(UserData const&) = delete;
  ~UserData() override;

  // The plug-in's user data on the object: pipe, elbow, component, object label, then the
  // pipeline label (found under its fixed id); null for none or a null object.
  static UserData* Get(CRhinoObject const* p_object);

  CRhinoObject* get_owner() const { return a_owner; }
  ON_UUID const& get_ownerId() const { return a_ownerId; }
  // The object now carrying the data (the manipulation watcher, when the object is added).
  void set_owner(CRhinoObject* p_owner);

  bool Archive() const override { return true; }
  // The user-data chunk; false on failure (an alert for anything but an archive error).
  bool Write(ON_BinaryArchive& p_archive) const override;
  bool Read(ON_BinaryArchive& p_archive) override;
  // Outside a unit conversion, a transformation that changes volumes requests the undo of the
  // running command; then the host's transform.
  bool Transform(ON_Xform const& p_xform) override;

  // Inserts this data and, depth first, every data reached through linked ends of the class
  // (every class for null).
  void collectAssembly(std::set<UserData*>& p_set,
                       assembling::ObjectLinkClassId const* p_class = nullptr);
  // The owners of the assembly (UDwoOwnerError for a member without owner).
  void assemblyObjects(std::set<CRhinoObject*>& p_objects,
                       assembling::ObjectLinkClassId const* p_class = nullptr,
                       std::set<UserData*>* p_set = nullptr);
  // Replaces every object of the assembly by a duplicate; the data of this data's owner's
  // duplicate. With p_done, an assembly already duplicated in the same operation (this owner's
  // id in it) is not duplicated again: the data of the object bearing the id is returned.
  UserData* duplicateAssembly(hostkit::Doc& p_doc, std::set<ON_UUID>* p_done = nullptr);
  // Moves the owner, or every owner of the assembly, to the layer.
  void setLayer(hostkit::Layer const& p_layer, bool p_wholeAssembly);
  // Takes the data off its owner, which deletes it (assertion "l_status"), and returns the
  // former owner.
  CRhinoObject* detach();
  void select();
  void selectAssembly(std::set<CRhinoObject*>* p_objects = nullptr);

  // Called when a host copy command made this data's object.
  virtual void onCopied() {}

 protected:
  // The user-data chunk, registering every linked end for the model data.
  void writeUserData(::io::WriteBinaryArchive& p_out) const;
  void readUserData(::io::ReadBinaryArchive& p_in);
  // Host fields, links (cloned, relinked when both ends are copied) and owner id of p; this
  // data has no links yet.
  void copyFrom(UserData const& p);
  // "The pipe data of object ID in 'FILE' could not be read and have been dropped": what a
  // failed read drops, for its alert (the kind of data, the object's id as far as it was read,
  // the file of the model being read).
  std::wstring droppedText() const;

 private:
  CRhinoObject* a_owner = nullptr;
  ON_UUID a_ownerId = ON_nil_uuid;
};

// "Unknown exception caught in 'FILE':LINE", the catch-all alert of the plug-in's callbacks.
std::string unknownExceptionText(char const* p_file, int p_line);

}  // namespace tw
