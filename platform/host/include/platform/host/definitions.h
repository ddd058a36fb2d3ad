#pragma once
// The block definition table of a document.
//
// A definition holds copies of the objects it was made from (owned by the definition, never
// in the document's object slots). Definitions are never removed: a deleted one keeps its index
// and can be undeleted. Pointers to entries stay valid while the document lives. Changes are
// journaled while undo recording is active.
#include <platform/on.h>

#include <memory>
#include <string>
#include <vector>

class CRhinoDoc;
class CRhinoObject;
class CRhinoInstanceObject;
class CRhinoInstanceDefinitionTable;

namespace pf {
struct DocAccess;
}

class CRhinoInstanceDefinition : public ON_InstanceDefinition {
 public:
  CRhinoInstanceDefinition(const ON_InstanceDefinition& p_settings, int p_index);
  ~CRhinoInstanceDefinition() override;

  int Index() const { return a_index; }
  bool IsDeleted() const { return a_deleted; }

  // The definition's objects, in order.
  int ObjectCount() const { return static_cast<int>(a_objects.size()); }
  const CRhinoObject* Object(int p_index) const;
  // The live instances of this definition in the document, in document order (appended);
  // with p_scanMode other than 0, also the instances inside the geometry of the other
  // definitions that are not deleted. Returns the count appended.
  int GetReferences(ON_SimpleArray<CRhinoInstanceObject*>& p_references, int p_scanMode = 0) const;
  // The definitions (not deleted) whose geometry holds an instance of this one, in index
  // order (appended). Returns the count appended.
  int GetContainers(ON_SimpleArray<CRhinoInstanceDefinition*>& p_containers) const;
  // Box of the definition objects.
  ON_BoundingBox BoundingBox() const;
  // Box of the objects placed by p_xform (exact for breps under similarities).
  ON_BoundingBox PlacedBoundingBox(const ON_Xform& p_xform) const;

 private:
  friend struct pf::DocAccess;
  friend class CRhinoInstanceDefinitionTable;

  CRhinoInstanceDefinitionTable* a_table = nullptr;
  int a_index;
  bool a_deleted = false;
  std::vector<std::unique_ptr<CRhinoObject>> a_objects;
};

class CRhinoInstanceDefinitionTable {
 public:
  explicit CRhinoInstanceDefinitionTable(CRhinoDoc& p_doc);
  CRhinoInstanceDefinitionTable(CRhinoInstanceDefinitionTable const&) = delete;
  CRhinoInstanceDefinitionTable& operator=(CRhinoInstanceDefinitionTable const&) = delete;
  ~CRhinoInstanceDefinitionTable();

  CRhinoDoc& Document() const { return a_doc; }

  // Every definition, deleted ones included.
  int InstanceDefinitionCount() const { return static_cast<int>(a_definitions.size()); }
  // Null for a bad index.
  const CRhinoInstanceDefinition* operator[](int p_index) const;

  // By name (exact), deleted ones skipped when p_ignoreDeleted; -1 when absent.
  int FindInstanceDefinition(const wchar_t* p_name, bool p_ignoreDeleted = true) const;
  int FindInstanceDefinition(const ON_UUID& p_id, bool p_ignoreDeleted = true) const;

  // A new definition from copies of p_objects (their geometry, attributes and copied user
  // data). A nil id gets a fresh one. -1 for an empty or invalid name, a name held by another
  // definition that is not deleted, a used id, or an object that is missing. Journaled.
  int AddInstanceDefinition(const ON_InstanceDefinition& p_definition,
                            const ON_SimpleArray<const CRhinoObject*>& p_objects,
                            bool p_reference = false, bool p_quiet = false);
  // The same, taking the given new objects (in no document) as the definition geometry.
  int AddInstanceDefinition(const ON_InstanceDefinition& p_definition,
                            std::vector<std::unique_ptr<CRhinoObject>> p_objects,
                            bool p_reference = false, bool p_quiet = false);
  // Replaces the settings (name, description, units, update type, source); the id, the
  // objects and the index are kept. False for a bad or deleted index, or an invalid or taken
  // name. Journaled.
  bool ModifyInstanceDefinition(const ON_InstanceDefinition& p_definition, int p_index,
                                unsigned int p_settings = 0, bool p_quiet = false);
  // False for a bad index, a deleted definition, or live references unless
  // p_deleteReferences (then they are deleted first). Journaled.
  bool DeleteInstanceDefinition(int p_index, bool p_deleteReferences, bool p_quiet);
  bool UndeleteInstanceDefinition(int p_index);

 private:
  friend struct pf::DocAccess;

  int add(const ON_InstanceDefinition& p_definition,
          std::vector<std::unique_ptr<CRhinoObject>> p_objects);

  CRhinoDoc& a_doc;
  std::vector<std::unique_ptr<CRhinoInstanceDefinition>> a_definitions;
};

namespace pf {
// p_stem when no definition of the table (deleted ones included) bears it, else the first free
// of "p_stem 01", "p_stem 02", ...
std::wstring uniqueDefinitionName(const CRhinoInstanceDefinitionTable& p_table,
                                  const std::wstring& p_stem);
}  // namespace pf
