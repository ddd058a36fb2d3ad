#pragma once
// The object model of the geometry library: run-time class records (ON_ClassId), the base of
// every object (ON_Object, with user strings and user data) and user data (ON_UserData,
// ON_UnknownUserData).
//
// Class records are static objects: each registers itself when its library is loaded and
// unregisters when it is unloaded. The registry remembers which shared library (or program)
// holds each record, so the host can tell what a plug-in registered. A record whose class UUID
// is already registered, or is not a UUID, is refused: it stays unregistered (IsRegistered()
// false) and the refusal is listed by pf::classIdRefusals(). Lookups answer registered
// records only.
//
// A class declares its record with ON_OBJECT_DECLARE(cls) inside the class and
// ON_OBJECT_IMPLEMENT(cls, basecls, "UUID") in one source file (an abstract class:
// ON_VIRTUAL_OBJECT_IMPLEMENT). The implemented DuplicateObject copy-constructs. A class with
// its own creation and copy functions defines its record directly:
//   const ON_ClassId MyData::m_MyData_class_id("MyData", "ON_UserData", create, copy, "UUID");
//
// An object owns its user data: attached data are deleted with the object. Copying an object
// copies its user strings and duplicates (DuplicateObject, in order) the user data whose copy
// count is above 0; the copies keep their fields as they are.
#include <platform/on/array.h>
#include <platform/on/string.h>
#include <platform/on/uuid.h>
#include <platform/on/xform.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class ON_Object;
class ON_BinaryArchive;

class ON_ClassId {
 public:
  // p_create makes a default object (null for an abstract class); p_copy copies one object
  // into another of the class and says whether it could (null: no copy).
  ON_ClassId(const char* p_class_name, const char* p_baseclass_name, ON_Object* (*p_create)(),
             bool (*p_copy)(const ON_Object*, ON_Object*), const char* p_uuid);
  ~ON_ClassId();
  ON_ClassId(const ON_ClassId&) = delete;
  ON_ClassId& operator=(const ON_ClassId&) = delete;

  // The registered record of a class name or class UUID; null when none.
  static const ON_ClassId* ClassId(const char* p_class_name);
  static const ON_ClassId* ClassId(const ON_UUID& p_uuid);

  const char* ClassName() const { return a_className.c_str(); }
  const char* BaseClassName() const { return a_baseClassName.c_str(); }
  // The registered record of the base class; null for the root or an unknown base.
  const ON_ClassId* BaseClass() const;
  ON_UUID Uuid() const { return a_uuid; }
  // This class or a class it derives from (through registered base names).
  bool IsDerivedFrom(const ON_ClassId* p_base) const;
  // A new default object; null for an abstract class.
  ON_Object* Create() const;
  // The class's copy function; false without one.
  bool Copy(const ON_Object* p_source, ON_Object* p_destination) const;

  bool IsRegistered() const { return a_registered; }
  // The file of the shared library or program holding the record.
  const std::string& LibraryPath() const { return a_library; }
  // Registration order (1, 2, ...); 0 when refused.
  std::uint64_t Serial() const { return a_serial; }

 private:
  std::string a_className;
  std::string a_baseClassName;
  ON_Object* (*a_create)();
  bool (*a_copy)(const ON_Object*, ON_Object*);
  ON_UUID a_uuid;
  std::string a_library;
  bool a_registered = false;
  std::uint64_t a_serial = 0;
};

namespace pf {
// While one lives on a thread, the objects made there with new share heap blocks (a model's
// objects read at once: one heap block for many objects), and the objects of blocks deleted
// there are counted off their blocks when the scope ends (a document closing). An object in a
// block is still deleted on its own; a block goes back to the heap when no scope takes from it
// and its last object is deleted. Scopes nest (the innermost serves).
class ObjectBlocks {
 public:
  ObjectBlocks();
  ~ObjectBlocks();
  ObjectBlocks(const ObjectBlocks&) = delete;
  ObjectBlocks& operator=(const ObjectBlocks&) = delete;

  // Room for an object of p_size bytes (a multiple of 16) after its 16-byte header; null when
  // it is too large for a block.
  void* take(std::size_t p_size);

  struct Block;  // object.cpp
  // An object of p_block deleted.
  void drop(Block* p_block);

 private:
  void retire();
  void flush(std::size_t p_slot);

  // The blocks of objects deleted, with the number of them not yet counted off.
  static constexpr std::size_t pendingSlots = 4;
  Block* a_pending[pendingSlots] = {};
  std::size_t a_pendingCount[pendingSlots] = {};
  std::size_t a_nextSlot = 0;

  ObjectBlocks* a_outer;
  Block* a_block = nullptr;
  unsigned char* a_next = nullptr;
  std::size_t a_left = 0;
  std::size_t a_taken = 0;  // objects taken from a_block
};

struct ClassIdRefusal {
  std::string className;
  std::string uuidText;  // as given
  std::string library;
  std::string reason;  // "duplicate class UUID (already registered by CLASS)", "invalid class UUID"
};
// Registered records, in registration order.
std::vector<const ON_ClassId*> registeredClassIds();
// Records held by one library file (as ON_ClassId::LibraryPath gives it).
std::vector<const ON_ClassId*> classIdsOf(const std::string& p_library);
// Every refusal since the start, in order.
std::vector<ClassIdRefusal> classIdRefusals();
}  // namespace pf

#define ON_OBJECT_DECLARE(cls)                                                                     \
 public:                                                                                           \
  static const ON_ClassId m_##cls##_class_id;                                                      \
  static cls* Cast(ON_Object* p_object) {                                                          \
    return p_object && p_object->IsKindOf(&m_##cls##_class_id) ? static_cast<cls*>(p_object)       \
                                                               : nullptr;                          \
  }                                                                                                \
  static const cls* Cast(const ON_Object* p_object) {                                              \
    return p_object && p_object->IsKindOf(&m_##cls##_class_id) ? static_cast<const cls*>(p_object) \
                                                               : nullptr;                          \
  }                                                                                                \
  cls* Duplicate() const { return static_cast<cls*>(DuplicateObject()); }                          \
  const ON_ClassId* ClassId() const override;                                                      \
  ON_Object* DuplicateObject() const override

#define PF_OBJECT_IMPLEMENT_COMMON(cls) \
  const ON_ClassId* cls::ClassId() const { return &cls::m_##cls##_class_id; }

#define ON_OBJECT_IMPLEMENT(cls, basecls, uuid)                                                   \
  static ON_Object* pf_create_##cls() { return new cls(); }                                       \
  static bool pf_copy_##cls(const ON_Object* p_source, ON_Object* p_destination) {                \
    const cls* l_source = cls::Cast(p_source);                                                    \
    cls* l_destination = cls::Cast(p_destination);                                                \
    if (!l_source || !l_destination) return false;                                                \
    if (l_source != l_destination) *l_destination = *l_source;                                    \
    return true;                                                                                  \
  }                                                                                               \
  const ON_ClassId cls::m_##cls##_class_id(#cls, #basecls, pf_create_##cls, pf_copy_##cls, uuid); \
  PF_OBJECT_IMPLEMENT_COMMON(cls)                                                                 \
  ON_Object* cls::DuplicateObject() const { return new cls(*this); }

#define ON_VIRTUAL_OBJECT_IMPLEMENT(cls, basecls, uuid)                             \
  const ON_ClassId cls::m_##cls##_class_id(#cls, #basecls, nullptr, nullptr, uuid); \
  PF_OBJECT_IMPLEMENT_COMMON(cls)                                                   \
  ON_Object* cls::DuplicateObject() const { return nullptr; }

class ON_UserData;

// A key and its text, as user strings are listed.
class ON_UserString {
 public:
  ON_wString m_key;
  ON_wString m_string_value;
};

class ON_Object {
 public:
  static const ON_ClassId m_ON_Object_class_id;

  ON_Object() = default;
  ON_Object(const ON_Object& p_other);
  ON_Object& operator=(const ON_Object& p_other);
  virtual ~ON_Object();

  // Made with new: from the heap, or from the blocks of the thread's pf::ObjectBlocks while one
  // lives. Either way each object is deleted on its own.
  static void* operator new(std::size_t p_size);
  static void operator delete(void* p_object, std::size_t p_size);

  // Class.
  virtual const ON_ClassId* ClassId() const;
  bool IsKindOf(const ON_ClassId* p_class) const;
  // A new copy; the default creates through the class record and copies with its copy
  // function (null when the class has neither).
  virtual ON_Object* DuplicateObject() const;
  ON_Object* Duplicate() const { return DuplicateObject(); }

  // Persistence; the defaults write and read nothing and return false.
  virtual bool Write(ON_BinaryArchive& p_archive) const;
  virtual bool Read(ON_BinaryArchive& p_archive);

  // User strings: texts under keys (case-sensitive), listed in key order. A null or empty
  // value removes the key. False for a null or empty key.
  bool SetUserString(const wchar_t* p_key, const wchar_t* p_value);
  // False, and p_value unchanged, when the key has no text.
  bool GetUserString(const wchar_t* p_key, ON_wString& p_value) const;
  // Appends the keys / the pairs; returns how many were appended.
  int GetUserStringKeys(ON_ClassArray<ON_wString>& p_keys) const;
  int GetUserStrings(ON_ClassArray<ON_UserString>& p_strings) const;
  int UserStringCount() const;
  void DeleteAllUserStrings() { a_userStrings.clear(); }

  // User data, in attachment order. Attaching takes ownership; it is refused (false) for null
  // data, data already attached somewhere, a nil m_userdata_uuid, or a uuid this object
  // already holds.
  bool AttachUserData(ON_UserData* p_data);
  // Gives up ownership without deleting; false when the data is not attached here.
  bool DetachUserData(ON_UserData* p_data);
  // The data whose m_userdata_uuid is p_uuid, or null.
  ON_UserData* GetUserData(const ON_UUID& p_uuid) const;
  ON_UserData* FirstUserData() const { return a_firstUserData; }
  int UserDataCount() const;
  // Deletes every attached data.
  void PurgeUserData();
  // Attaches duplicates of the source's data whose copy count is above 0, in order (data
  // under a uuid this object already holds are skipped).
  void CopyUserData(const ON_Object& p_source);
  // Moves every data of the source here (a uuid already held here stays with the source).
  void MoveUserData(ON_Object& p_source);
  // Calls Transform on each data in order; false when one of them returned false.
  bool TransformUserData(const ON_Xform& p_xform);

 private:
  // The user strings in key order, packed into one text (one block to read): for each, the
  // lengths of its key and of its value, then their characters.
  std::wstring a_userStrings;
  ON_UserData* a_firstUserData = nullptr;
};

class ON_UserData : public ON_Object {
  ON_OBJECT_DECLARE(ON_UserData);

 public:
  ON_UserData() = default;
  // Copies the fields below; the copy has no owner.
  ON_UserData(const ON_UserData& p_other);
  ON_UserData& operator=(const ON_UserData& p_other);
  // Detaches itself from its owner.
  ~ON_UserData() override;

  // True when the data is written into model files (default false).
  virtual bool Archive() const;
  // Called after the owner was transformed; the default composes m_userdata_xform with
  // p_xform (p_xform * m_userdata_xform) and returns true.
  virtual bool Transform(const ON_Xform& p_xform);
  // A short text for lists; the default gives the class name and returns true.
  virtual bool GetDescription(ON_wString& p_description);

  // The object holding the data, or null.
  ON_Object* Owner() const { return m_userdata_owner; }
  // The next data of the owner, or null.
  ON_UserData* Next() const { return m_userdata_next; }
  bool IsUnknownUserData() const;

  // The id under which the owner finds the data.
  ON_UUID m_userdata_uuid = ON_nil_uuid;
  // The application (plug-in) the data belongs to.
  ON_UUID m_application_uuid = ON_nil_uuid;
  // 0: the data is not copied with its owner; above 0: it is.
  int m_userdata_copycount = 0;
  // The transforms applied since the data was made.
  ON_Xform m_userdata_xform;

 private:
  friend class ON_Object;
  ON_Object* m_userdata_owner = nullptr;
  ON_UserData* m_userdata_next = nullptr;
};

// User data of a class that is not registered: its bytes are kept and written back unchanged.
class ON_UnknownUserData : public ON_UserData {
  ON_OBJECT_DECLARE(ON_UnknownUserData);

 public:
  ON_UnknownUserData() = default;

  // The class UUID of the data as it was stored.
  ON_UUID m_unknownclass_uuid = ON_nil_uuid;
  // Exactly the bytes its Write had written.
  std::vector<unsigned char> m_buffer;

  bool Archive() const override { return true; }
  // Writes m_buffer unchanged.
  bool Write(ON_BinaryArchive& p_archive) const override;
  // Reads every byte left in the current chunk (or in the archive outside any chunk).
  bool Read(ON_BinaryArchive& p_archive) override;
  bool GetDescription(ON_wString& p_description) override;
};
