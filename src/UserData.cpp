/*
 * Attaches the plug-in's data to a host object, keeps the pointer and the id of that owner, and
 * stores, reads and transforms the data along with it. Data of connected objects are joined by
 * links; collectAssembly follows these, and selecting, layering and duplicating a whole assembly
 * start from the set it fills. Steps that touch the host object need a_owner, which neither
 * copyFrom nor readUserData sets, so set_owner has to come first. Failed reads and writes return
 * false, and an unwanted transformation raises the shared undo flag.
 */
#include "UserData.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CreationOrder.h"
#include "DataIO.h"
#include "LabelUD.h"
#include "ManipulationEventWatcher.h"
#include "PipingElementUD.h"
#include "TubewrightPlugIn.h"
#include "assembling/Links.h"
#include "common/core/TW_error.h"
#include "common/io/Chunk.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"

namespace tw {

ON_VIRTUAL_OBJECT_IMPLEMENT(UserData, ON_UserData, "A29EF413-2EF9-4174-BF93-75A57FE00BE5");

::io::Version const UserData::a_Version(1, 0);

std::string unknownExceptionText(char const* p_file, int p_line) {
  return std::string("Unknown exception caught in '") + p_file + "':" + std::to_string(p_line);
}

namespace {

ON_UUID plugInId() {
  TubewrightPlugIn const* const l_plugIn = TubewrightPlugIn::a_Instance;
  return l_plugIn ? l_plugIn->PlugInID() : ON_nil_uuid;
}

// A volume-preserving transformation: a move, a rotation, a mirror.
bool keepsVolumes(ON_Xform const& p) {
  // The outer absolute value admits a mirror, whose determinant is -1; a uniform scale by 2 gives
  // 8 and fails.
  return std::fabs(std::fabs(p.Determinant()) - 1.0) < 2.3283064365386963e-10;
}

}  // namespace

UserData::UserData() {
  m_application_uuid = plugInId();
  // In openNURBS a count above zero lets the host copy this data when it copies the object.
  m_userdata_copycount = 1;
}

UserData::UserData(hostkit::Layer const& p_layer, ON_UUID const& p_id, CRhinoObject* p_owner)
    : UserData() {
  a_owner = p_owner;
  a_ownerId = p_owner->Attributes().m_uuid;
  // Set before attaching, since the host finds user data by this id; detach deletes it by the same
  // id.
  m_userdata_uuid = p_id;
  bool const l_status = p_owner->AttachGeometryUserData(this);
  // clang-format off
  TW_ASSERT(l_status == TRUE);
  // clang-format on
  setLayer(p_layer, false);
}

UserData::~UserData() = default;

UserData* UserData::Get(CRhinoObject const* p_object) {
  if (!p_object) return nullptr;
  if (PipingElementUD* const l_element = PipingElementUD::Get(p_object)) return l_element;
  if (ObjectLabelUD* const l_label = ObjectLabelUD::Get(p_object)) return l_label;
  return PipelineLabelUD::Get(p_object);
}

void UserData::set_owner(CRhinoObject* p_owner) {
  a_owner = p_owner;
  if (p_owner) a_ownerId = p_owner->Attributes().m_uuid;
}

void UserData::writeUserData(::io::WriteBinaryArchive& p_out) const {
  ::io::WriteChunk const l_chunk(p_out, a_Version);
  // The id comes first, and readUserData takes it first too, so that a failure further on can
  // still name the object.
  if (!p_out.archive().WriteUuid(a_ownerId)) throw ::io::WriteError();
  writeLinks(p_out);
  for (assembling::ObjectLink* l_link : links())
    if (l_link->isLinked()) assembling::registerLinkToWrite(l_link);
}

void UserData::readUserData(::io::ReadBinaryArchive& p_in) {
  ::io::ReadChunk const l_chunk(p_in, a_Version);
  if (!p_in.archive().ReadUuid(a_ownerId)) throw ::io::ReadError();
  read(p_in);
}

bool UserData::Write(ON_BinaryArchive& p_archive) const {
  try {
    ::io::WriteBinaryArchive l_out(p_archive);
    writeUserData(l_out);
    return true;
  } catch (::io::WriteError const&) {
  } catch (...) {
    hostkit::alert(unknownExceptionText("src\\UserData", __LINE__).c_str());
  }
  // Some links may have been registered before the failure; none may stay for data that were not
  // written.
  assembling::unregisterLinksOf(this);
  return false;
}

bool UserData::Read(ON_BinaryArchive& p_archive) {
  try {
    ::io::ReadBinaryArchive l_in(p_archive);
    readUserData(l_in);
    return true;
  } catch (...) {
    hostkit::alert((droppedText() + L": " + hostkit::failureText(__FILE__, __LINE__)).c_str());
  }
  return false;
}

// Builds the alert from whatever is known by then: the class name picks the kind, a nil owner id
// becomes "an object", and an empty file name is left out.
std::wstring UserData::droppedText() const {
  std::string const l_class = ClassId() ? ClassId()->ClassName() : "";
  wchar_t const* const l_kind = l_class == "PipeUD"        ? L"pipe data"
                                : l_class == "ElbowUD"     ? L"elbow data"
                                : l_class == "ComponentUD" ? L"component data"
                                                           : L"piping data";
  std::wstring l_object = L"an object";
  if (!ON_UuidIsNil(a_ownerId)) {
    ON_wString l_id;
    ON_UuidToString(a_ownerId, l_id);
    l_object = L"object " + std::wstring(l_id.Array());
  }
  std::wstring const& l_file = DataIO::File();
  return L"The " + std::wstring(l_kind) + L" of " + l_object +
         (l_file.empty() ? std::wstring() : L" in '" + l_file + L"'") +
         L" could not be read and have been dropped";
}

bool UserData::Transform(ON_Xform const& p_xform) {
  // A conversion scales every object by one factor; the unit manager checks it.
  if (UnitManager::IsConverting()) {
    try {
      UnitManager::checkTransform(p_xform);
    } catch (...) {
      // Nothing reaches the host's transform: the conversion is undone.
      hostkit::alertFailure("src\\UserData", __LINE__);
      ManipulationEventWatcher::a_UndoRequested = true;
    }
  } else if (!ManipulationEventWatcher::a_UndoRequested && !keepsVolumes(p_xform))
    ManipulationEventWatcher::a_UndoRequested = true;
  return ON_UserData::Transform(p_xform);
}

// a_owner is not copied: the copy belongs to another object and gets its owner through set_owner.
void UserData::copyFrom(UserData const& p) {
  m_userdata_uuid = p.m_userdata_uuid;
  m_application_uuid = p.m_application_uuid;
  m_userdata_copycount = p.m_userdata_copycount;
  m_userdata_xform = p.m_userdata_xform;
  assembling::Assemblable::operator=(p);
  a_ownerId = p.a_ownerId;
}

// Adds this data and whatever can be reached over the links that getLinks gives for p_class. Data
// already in the set are not walked again, so rings of links end, and a call on a member already
// present adds nothing.
void UserData::collectAssembly(std::set<UserData*>& p_set,
                               assembling::ObjectLinkClassId const* p_class) {
  // Depth first on a stack of its own: a run of 10^5 pipes is as deep.
  if (!p_set.insert(this).second) return;
  std::vector<UserData*> l_stack{this};
  assembling::Assemblable::Links l_links;
  while (!l_stack.empty()) {
    UserData* const l_data = l_stack.back();
    l_stack.pop_back();
    l_links.clear();
    l_data->getLinks(l_links, p_class);
    for (assembling::ObjectLink* l_link : l_links) {
      assembling::ObjectLink* const l_opposite = l_link->get_opposite();
      if (!l_opposite) continue;
      UserData* const l_assemblable = dynamic_cast<UserData*>(l_opposite->get_assemblable());
      TW_ASSERT(l_assemblable);
      // Inserted when pushed, not when popped, so two links to one neighbour push it once.
      if (p_set.insert(l_assemblable).second) l_stack.push_back(l_assemblable);
    }
  }
}

// Throws at the first member without an owner, when p_objects may already hold some of the others.
// p_set, if given, also receives the members.
void UserData::assemblyObjects(std::set<CRhinoObject*>& p_objects,
                               assembling::ObjectLinkClassId const* p_class,
                               std::set<UserData*>* p_set) {
  std::set<UserData*> l_set;
  std::set<UserData*>& l_members = p_set ? *p_set : l_set;
  collectAssembly(l_members, p_class);
  for (UserData* l_member : l_members) {
    if (!l_member->a_owner) throw UDwoOwnerError();
    p_objects.insert(l_member->a_owner);
  }
}

// Replaces the objects of the assembly by duplicates and returns the data of this one's copy. With
// p_done shared between calls, an assembly already duplicated is not copied again: the data of the
// object now found under the same id are returned.
UserData* UserData::duplicateAssembly(hostkit::Doc& p_doc, std::set<ON_UUID>* p_done) {
  // Checked before the walk: an update asks once per member of a long run.
  if (p_done && !p_done->insert(a_ownerId).second) return Get(p_doc.lookup(a_ownerId));
  std::set<UserData*> l_members;
  collectAssembly(l_members);
  // Each object once, in creation order: the copies' serials follow their originals' order.
  std::set<CRhinoObject*, ByCreation> l_objects;
  for (UserData* l_lud : l_members) {
    TW_ASSERT(l_lud->a_owner);
    l_objects.insert(l_lud->a_owner);
  }
  // Read once here, so the loop need not touch this data after its object has been replaced.
  CRhinoObject* const l_owner = a_owner;
  UserData* l_return = nullptr;
  for (CRhinoObject* l_object : l_objects) {
    if (p_done) p_done->insert(l_object->Attributes().m_uuid);
    CRhinoObject* const l_copy = static_cast<CRhinoObject*>(l_object->Duplicate());
    p_doc.replace(l_object, l_copy);
    UserData* const l_data = Get(l_copy);
    if (l_data) l_data->set_owner(l_copy);
    if (l_object == l_owner) {
      TW_ASSERT(l_return == 0);
      l_return = l_data;
    }
  }
  TW_ASSERT(l_return);
  return l_return;
}

void UserData::setLayer(hostkit::Layer const& p_layer, bool p_wholeAssembly) {
  if (p_wholeAssembly) {
    std::set<UserData*> l_members;
    collectAssembly(l_members);
    for (UserData* l_member : l_members) l_member->setLayer(p_layer, false);
    return;
  }
  // Works on a copy of the attributes, so what the layer does not set stays as it was.
  ON_3dmObjectAttributes l_attributes = a_owner->Attributes();
  p_layer.setLayer(l_attributes);
  bool const l_status = a_owner->ModifyAttributes(l_attributes, true, false);
  TW_ASSERT(l_status);
}

// This data no longer exists when the call returns, so the owner is held in a local and the caller
// must not use the data again.
CRhinoObject* UserData::detach() {
  CRhinoObject* const l_owner = a_owner;
  bool const l_status = l_owner && l_owner->DeleteGeometryUserData(m_userdata_uuid);
  // The owner deleted this data with it.
  TW_ASSERT(l_status);
  return l_owner;
}

void UserData::select() { a_owner->Select(true, true, true, false); }

void UserData::selectAssembly(std::set<CRhinoObject*>* p_objects) {
  std::set<UserData*> l_members;
  collectAssembly(l_members);
  for (UserData* l_member : l_members) {
    CRhinoObject* const l_obj = l_member->a_owner;
    TW_ASSERT(l_obj);
    l_obj->Select(true, true, true, false);
    if (p_objects) p_objects->insert(l_obj);
  }
}

}  // namespace tw
