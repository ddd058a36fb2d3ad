// The block definition table and instances.
#include "doc_access.h"
#include "table_search.h"

#include <platform/host/events.h>

#include <algorithm>
#include <vector>

using pf::DocAccess;

namespace {

// Deleted definitions give up their names. Pass the index of the definition being changed as
// p_except so it does not clash with itself, or -1 to check them all.
bool nameTaken(const CRhinoInstanceDefinitionTable& p_table, const ON_wString& p_name,
               int p_except) {
  for (int l_i = 0; l_i < p_table.InstanceDefinitionCount(); ++l_i) {
    const CRhinoInstanceDefinition* l_def = p_table[l_i];
    if (l_i != p_except && !l_def->IsDeleted() && l_def->m_name == p_name) return true;
  }
  return false;
}

bool validName(const ON_wString& p_name) { return ON_Layer::IsValidLayerName(p_name.Array()); }

// Compares ids, so it also holds for an instance whose definition is deleted; an object that is
// not an instance gives false.
bool refersTo(const CRhinoObject& p_object, const ON_UUID& p_definition) {
  const CRhinoInstanceObject* l_instance = CRhinoInstanceObject::Cast(&p_object);
  return l_instance && l_instance->InstanceRef().m_instance_definition_uuid == p_definition;
}

}  // namespace

// ---- CRhinoInstanceDefinition ----

CRhinoInstanceDefinition::CRhinoInstanceDefinition(const ON_InstanceDefinition& p_settings,
                                                   int p_index)
    : ON_InstanceDefinition(p_settings), a_index(p_index) {}

CRhinoInstanceDefinition::~CRhinoInstanceDefinition() = default;

const CRhinoObject* CRhinoInstanceDefinition::Object(int p_index) const {
  if (p_index < 0 || p_index >= ObjectCount()) return nullptr;
  return a_objects[static_cast<std::size_t>(p_index)].get();
}

// Appends to p_references without clearing it and returns how many were added. Mode 0 looks at
// live document objects; other modes add instances nested in other definitions. With two placed
// instances and one nested, mode 0 gives 2 and mode 1 gives 3.
int CRhinoInstanceDefinition::GetReferences(ON_SimpleArray<CRhinoInstanceObject*>& p_references,
                                            int p_scanMode) const {
  if (!a_table) return 0;
  int l_count = 0;
  for (CRhinoObject* l_object : a_table->Document().LiveObjects())
    if (refersTo(*l_object, m_uuid)) {
      p_references.Append(CRhinoInstanceObject::Cast(l_object));
      ++l_count;
    }
  if (p_scanMode != 0)
    for (int l_i = 0; l_i < a_table->InstanceDefinitionCount(); ++l_i) {
      const CRhinoInstanceDefinition* l_other = (*a_table)[l_i];
      if (l_other == this || l_other->IsDeleted()) continue;
      for (const auto& l_object : l_other->a_objects)
        if (refersTo(*l_object, m_uuid)) {
          p_references.Append(CRhinoInstanceObject::Cast(l_object.get()));
          ++l_count;
        }
    }
  return l_count;
}

// Counts containing definitions, not instances: another definition holding three instances of this
// one adds 1 here, but 3 in GetReferences with a nonzero mode.
int CRhinoInstanceDefinition::GetContainers(
    ON_SimpleArray<CRhinoInstanceDefinition*>& p_containers) const {
  if (!a_table) return 0;
  int l_count = 0;
  for (int l_i = 0; l_i < a_table->InstanceDefinitionCount(); ++l_i) {
    auto* l_other = const_cast<CRhinoInstanceDefinition*>((*a_table)[l_i]);
    if (l_other == this || l_other->IsDeleted()) continue;
    for (const auto& l_object : l_other->a_objects)
      if (refersTo(*l_object, m_uuid)) {
        p_containers.Append(l_other);
        ++l_count;
        // One match is enough; going on would append the same container again.
        break;
      }
  }
  return l_count;
}

// The box is in the definition's own coordinates. Nested instances need their document set to be
// measured through their definition.
ON_BoundingBox CRhinoInstanceDefinition::BoundingBox() const {
  ON_BoundingBox l_box;
  for (const auto& l_object : a_objects) l_box.Union(l_object->BoundingBox());
  return l_box;
}

// Transforms the geometry and then boxes it, which is tighter than transforming the box. A line
// from (0,0,0) to (1,1,0) turned 45 degrees about z has a box of zero width in x, while its turned
// box would be about 1.41 wide.
ON_BoundingBox CRhinoInstanceDefinition::PlacedBoundingBox(const ON_Xform& p_xform) const {
  // The definitions being placed, outermost first: one that holds itself, however indirectly,
  // adds nothing the second time, and nesting stops at a depth no model reaches.
  static std::vector<const CRhinoInstanceDefinition*> s_placing;
  ON_BoundingBox l_box;
  if (s_placing.size() >= 64 ||
      std::find(s_placing.begin(), s_placing.end(), this) != s_placing.end())
    return l_box;
  // The entry must be on the stack before the loop recurses, since the check above relies on it to
  // end a cycle.
  s_placing.push_back(this);
  struct Pop {
    // Pops on every way out, exceptions included; a leftover entry would make later calls for this
    // definition return an empty box.
    ~Pop() { s_placing.pop_back(); }
  } const l_pop;
  for (const auto& l_object : a_objects) {
    if (const CRhinoInstanceObject* l_nested = CRhinoInstanceObject::Cast(l_object.get())) {
      const CRhinoInstanceDefinition* l_def = l_nested->InstanceDefinition();
      // An instance whose definition is not found, or is this one, falls through and is measured
      // as plain geometry.
      if (l_def && l_def != this) {
        // The nested transform applies first. With a nested scale of 2 and an outer move of 10
        // along x, x = 1 becomes 2 and then 12; the other order would give 22.
        l_box.Union(l_def->PlacedBoundingBox(p_xform * l_nested->InstanceXform()));
        continue;
      }
    }
    const ON_Geometry* l_geometry = l_object->Geometry();
    if (!l_geometry) continue;
    // The definition keeps its geometry in place, so a copy is moved.
    std::unique_ptr<ON_Geometry> l_copy(l_geometry->Duplicate());
    if (l_copy && l_copy->Transform(p_xform))
      l_box.Union(l_copy->BoundingBox());
    else {
      // When the geometry cannot be copied or transformed, its transformed box serves as a looser
      // bound.
      ON_BoundingBox l_own = l_geometry->BoundingBox();
      if (l_own.Transform(p_xform)) l_box.Union(l_own);
    }
  }
  return l_box;
}

// ---- CRhinoInstanceDefinitionTable ----

CRhinoInstanceDefinitionTable::CRhinoInstanceDefinitionTable(CRhinoDoc& p_doc) : a_doc(p_doc) {}

CRhinoInstanceDefinitionTable::~CRhinoInstanceDefinitionTable() = default;

// Deleted definitions keep their slot and are returned too, so callers check IsDeleted. An index
// of -1 gives null, which lets a failed search be passed straight in.
const CRhinoInstanceDefinition* CRhinoInstanceDefinitionTable::operator[](int p_index) const {
  if (p_index < 0 || p_index >= InstanceDefinitionCount()) return nullptr;
  return a_definitions[static_cast<std::size_t>(p_index)].get();
}

int CRhinoInstanceDefinitionTable::FindInstanceDefinition(const wchar_t* p_name,
                                                          bool p_ignoreDeleted) const {
  if (!p_name) return -1;
  return pf::findEntry(
      a_definitions, p_ignoreDeleted,
      [p_name](const CRhinoInstanceDefinition& p_def) { return p_def.m_name == p_name; });
}

int CRhinoInstanceDefinitionTable::FindInstanceDefinition(const ON_UUID& p_id,
                                                          bool p_ignoreDeleted) const {
  // A nil id never matches, so an instance without a definition id resolves to none.
  if (ON_UuidIsNil(p_id)) return -1;
  return pf::findEntry(
      a_definitions, p_ignoreDeleted,
      [&p_id](const CRhinoInstanceDefinition& p_def) { return p_def.m_uuid == p_id; });
}

int CRhinoInstanceDefinitionTable::AddInstanceDefinition(
    const ON_InstanceDefinition& p_definition, const ON_SimpleArray<const CRhinoObject*>& p_objects,
    bool, bool) {
  // The caller keeps its objects. All copies are made before the table changes, so a null entry or
  // failed copy leaves the document as it was.
  std::vector<std::unique_ptr<CRhinoObject>> l_copies;
  for (int l_i = 0; l_i < p_objects.Count(); ++l_i) {
    const CRhinoObject* l_object = p_objects[l_i];
    if (!l_object) return -1;
    l_copies.emplace_back(l_object->Duplicate());
    if (!l_copies.back()) return -1;
  }
  return add(p_definition, std::move(l_copies));
}

int CRhinoInstanceDefinitionTable::AddInstanceDefinition(
    const ON_InstanceDefinition& p_definition, std::vector<std::unique_ptr<CRhinoObject>> p_objects,
    bool, bool) {
  // Ownership passes in with the vector, and a refusal destroys the objects. One that already has
  // a document is refused, because adoption would overwrite its document and slot.
  for (const auto& l_object : p_objects)
    if (!l_object || l_object->Document()) return -1;
  return add(p_definition, std::move(p_objects));
}

// Both overloads end here. Every check that can refuse comes before the first object is adopted,
// so a -1 leaves nothing half added.
int CRhinoInstanceDefinitionTable::add(const ON_InstanceDefinition& p_definition,
                                       std::vector<std::unique_ptr<CRhinoObject>> p_objects) {
  if (!validName(p_definition.m_name) || nameTaken(*this, p_definition.m_name, -1)) return -1;
  ON_InstanceDefinition l_settings = p_definition;
  // A nil id gets a fresh one, while a given id must be unused. Deleted definitions count as
  // users, since undeleting one would otherwise leave two with the same id.
  if (ON_UuidIsNil(l_settings.m_uuid)) {
    do {
      if (!ON_CreateUuid(l_settings.m_uuid)) return -1;
    } while (FindInstanceDefinition(l_settings.m_uuid, false) >= 0);
  } else if (FindInstanceDefinition(l_settings.m_uuid, false) >= 0)
    return -1;
  auto l_definition =
      std::make_unique<CRhinoInstanceDefinition>(l_settings, InstanceDefinitionCount());
  // The caller's id list is dropped and rebuilt from the adopted objects, so entry i in it belongs
  // to object i.
  l_definition->m_object_uuid.Empty();
  for (auto& l_object : p_objects) {
    DocAccess::adoptAsDefinitionObject(a_doc, *l_object);
    // The id is read before the move, which leaves l_object null.
    l_definition->m_object_uuid.Append(l_object->Attributes().m_uuid);
    l_definition->a_objects.push_back(std::move(l_object));
  }
  // Needs the objects adopted first: a nested instance finds its definition through its document.
  l_definition->m_bbox = l_definition->BoundingBox();
  int l_index = DocAccess::appendDefinition(*this, std::move(l_definition));
  // The action holds just the index, so the definition must already be in its slot.
  DocAccess::record(a_doc, pf::definitionAddAction(l_index));
  return l_index;
}

bool CRhinoInstanceDefinitionTable::ModifyInstanceDefinition(
    const ON_InstanceDefinition& p_definition, int p_index, unsigned int, bool) {
  const CRhinoInstanceDefinition* l_def = (*this)[p_index];
  if (!l_def || l_def->IsDeleted() || !validName(p_definition.m_name) ||
      nameTaken(*this, p_definition.m_name, p_index))
    return false;
  // l_def points at the live entry that the next call rewrites, so the old settings are copied
  // first. The new ones are read back from the table because not all of p_definition is taken
  // over.
  ON_InstanceDefinition l_old = *l_def;
  DocAccess::setDefinitionSettings(*this, p_index, p_definition);
  DocAccess::record(a_doc, pf::definitionModifyAction(p_index, l_old, *(*this)[p_index]));
  return true;
}

bool CRhinoInstanceDefinitionTable::DeleteInstanceDefinition(int p_index, bool p_deleteReferences,
                                                             bool) {
  const CRhinoInstanceDefinition* l_def = (*this)[p_index];
  if (!l_def || l_def->IsDeleted()) return false;
  ON_SimpleArray<CRhinoInstanceObject*> l_references;
  // Mode 0 means that instances nested in other definitions neither block the deletion nor get
  // deleted. Collecting them first also keeps the loop below from changing the list being walked.
  l_def->GetReferences(l_references, 0);
  if (l_references.Count() > 0 && !p_deleteReferences) return false;
  for (int l_i = 0; l_i < l_references.Count(); ++l_i)
    a_doc.DeleteObject(l_references[l_i], true, true);
  // The slot stays and just a flag changes, so other indexes hold and the definition can be
  // brought back.
  DocAccess::setDefinitionDeleted(*this, p_index, true);
  DocAccess::record(a_doc, pf::definitionDeleteAction(p_index, true));
  return true;
}

bool CRhinoInstanceDefinitionTable::UndeleteInstanceDefinition(int p_index) {
  const CRhinoInstanceDefinition* l_def = (*this)[p_index];
  // Fails when another live definition has taken the name since the deletion.
  if (!l_def || !l_def->IsDeleted() || nameTaken(*this, l_def->m_name, p_index)) return false;
  DocAccess::setDefinitionDeleted(*this, p_index, false);
  DocAccess::record(a_doc, pf::definitionDeleteAction(p_index, false));
  return true;
}

// ---- Instances ----

CRhinoInstanceObject* CRhinoDoc::CreateInstanceObject(int p_index, const ON_Xform& p_xform,
                                                      const ON_3dmObjectAttributes* p_attributes,
                                                      CRhinoHistory*, bool p_reference, bool,
                                                      bool p_addToDocument) {
  const CRhinoInstanceDefinition* l_def = m_instance_definition_table[p_index];
  if (!l_def || l_def->IsDeleted() || !p_xform.IsValid()) return nullptr;
  auto l_instance =
      std::make_unique<CRhinoInstanceObject>(DocAccess::attributesOrDefault(*this, p_attributes));
  l_instance->SetInstanceRef(l_def->m_uuid, p_xform, l_def->BoundingBox());
  // The unique_ptr still owns the instance here, so a refused add destroys it. With
  // p_addToDocument false the caller gets an instance outside the document and becomes its owner.
  if (p_addToDocument && !AddObject(l_instance.get(), p_reference)) return nullptr;
  return l_instance.release();
}

const CRhinoInstanceDefinition* CRhinoInstanceObject::InstanceDefinition() const {
  if (!Document()) return nullptr;
  const CRhinoInstanceDefinitionTable& l_table = Document()->m_instance_definition_table;
  // Passing false lets instances still resolve a deleted definition.
  return l_table[l_table.FindInstanceDefinition(InstanceRef().m_instance_definition_uuid, false)];
}

ON_BoundingBox CRhinoInstanceObject::BoundingBox() const {
  const CRhinoInstanceDefinition* l_def = InstanceDefinition();
  // With a definition the box is computed anew and follows its contents; otherwise the box stored
  // in the reference is used.
  return l_def ? l_def->PlacedBoundingBox(InstanceXform()) : InstanceRef().BoundingBox();
}

namespace pf {

// The id, object list and box are left alone, since they tie the definition to its objects and
// instances. The index must be valid, as callers check.
void DocAccess::setDefinitionSettings(CRhinoInstanceDefinitionTable& p_table, int p_index,
                                      const ON_InstanceDefinition& p_settings) {
  CRhinoInstanceDefinition& l_def = definition(p_table, p_index);
  l_def.m_name = p_settings.m_name;
  l_def.m_description = p_settings.m_description;
  l_def.m_us = p_settings.m_us;
  l_def.m_idef_update_type = p_settings.m_idef_update_type;
  l_def.m_source_archive = p_settings.m_source_archive;
}

// Sets the index from the slot it fills, so a definition's index equals its position whatever it
// held before.
int DocAccess::appendDefinition(CRhinoInstanceDefinitionTable& p_table,
                                std::unique_ptr<CRhinoInstanceDefinition> p_definition) {
  int l_index = p_table.InstanceDefinitionCount();
  p_definition->a_table = &p_table;
  p_definition->a_index = l_index;
  p_table.a_definitions.push_back(std::move(p_definition));
  return l_index;
}

// Takes the last definition, so the others keep their indexes. The table must not be empty.
std::unique_ptr<CRhinoInstanceDefinition> DocAccess::popDefinition(
    CRhinoInstanceDefinitionTable& p_table) {
  std::unique_ptr<CRhinoInstanceDefinition> l_def = std::move(p_table.a_definitions.back());
  p_table.a_definitions.pop_back();
  return l_def;
}

// Gives the object a document but no serial number and slot -1, which marks it as outside the
// document's own object list. A selection or deleted state carried over from a copied object is
// cleared.
void DocAccess::adoptAsDefinitionObject(CRhinoDoc& p_doc, CRhinoObject& p_object) {
  p_object.a_doc = &p_doc;
  p_object.a_serial = 0;
  p_object.a_slot = -1;
  p_object.a_deleted = false;
  p_object.a_selected = 0;
  p_object.a_idefGeometry = true;
  if (ON_UuidIsNotNil(p_object.a_attributes.m_uuid)) holdId(p_doc, p_object.a_attributes.m_uuid);
}

}  // namespace pf
