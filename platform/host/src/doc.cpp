// Documents: the object table, selection, units and the journal's records.
#include "doc_access.h"
#include "hooks.h"
#include "host_state.h"

#include <platform/host/events.h>
#include <platform/host/view.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <type_traits>
#include <unordered_map>

namespace {

#ifdef __GLIBC__
// The heap that closed documents free is kept for the next ones instead of going back to the
// system (up to 1 GB unused): models of 10^5 objects are opened and closed again and again, and
// on a loaded machine the fresh pages of a trimmed heap cost more than building the objects.
// Blocks below 32 MB come from that heap too. Small blocks are freed at once rather than
// held apart (fast bins): a closing document frees its objects' blocks one after another, and
// every free next to a large free region would sweep the blocks held apart again.
const bool g_heapKept = [] {
  // These settings are process-wide and run while this file's globals are initialised. Setting a
  // threshold also stops glibc from adjusting the mmap threshold by itself, so the values hold.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MXFAST, 0);
  return true;
}();
#endif

// The selected slots of each document that has any, in document order: the selection calls
// cost what is selected, not the document. A document's entry goes with it.
std::unordered_map<const CRhinoDoc*, std::set<int>>& selections() {
  // Allocated once and not destroyed at exit, so a document that dies during static destruction
  // can still erase its entry.
  static auto* l_selections = new std::unordered_map<const CRhinoDoc*, std::set<int>>();
  return *l_selections;
}

// For writers: the lookup makes an entry when the document has none. Readers go through
// selectionIfAny, which leaves the map as it is.
std::set<int>& selection(const CRhinoDoc& p_doc) { return selections()[&p_doc]; }

// Null means that nothing was selected since the document was made. After an unselect the set may
// also be there but empty, so callers handle both.
const std::set<int>* selectionIfAny(const CRhinoDoc& p_doc) {
  const auto l_found = selections().find(&p_doc);
  return l_found == selections().end() ? nullptr : &l_found->second;
}

std::function<void(CRhinoDoc&)>& redrawHandler() {
  static auto* l_handler = new std::function<void(CRhinoDoc&)>();
  return *l_handler;
}

// Sets a flag for the length of a scope.
class FlagScope {
 public:
  // The destructor writes false, not the earlier value, so scopes on one flag must not nest. Undo
  // and Redo keep to this by refusing to start while either flag is set.
  explicit FlagScope(bool& p_flag) : a_flag(p_flag) { a_flag = true; }
  ~FlagScope() { a_flag = false; }
  FlagScope(FlagScope const&) = delete;
  FlagScope& operator=(FlagScope const&) = delete;

 private:
  bool& a_flag;
};

// The range is tested before the table is read, so any integer may be passed, including a negative
// index from a file.
bool validLayer(const CRhinoDoc& p_doc, int p_index) {
  const CRhinoLayerTable& l_table = p_doc.m_layer_table;
  return p_index >= 0 && p_index < l_table.LayerCount() && !l_table[p_index].IsDeleted();
}

// Looks at the object's own mode; the state of its layer plays no part.
bool isLocked(const CRhinoObject& p_object) {
  return p_object.Attributes().Mode() == ON_ObjectKinds::locked_object;
}

}  // namespace

namespace pf {

CRhinoDoc* activeDocument() { return HostState::get().activeDocument; }

// The pointer is not owned. The document's destructor resets it when it still points at the dying
// document.
void setActiveDocument(CRhinoDoc* p_doc) { HostState::get().activeDocument = p_doc; }

// An empty function turns the callback off, as Redraw tests for one before calling.
void setRedrawHandler(std::function<void(CRhinoDoc&)> p_handler) {
  redrawHandler() = std::move(p_handler);
}

// ---- DocAccess ----

void DocAccess::setDeleted(CRhinoObject& p_object, bool p_deleted) {
  // The flag is set before index() runs, because index() decides through isLive, which reads it.
  // Undeleting does not bring an earlier selection back.
  p_object.a_deleted = p_deleted;
  if (p_deleted) setSelected(p_object, 0);
  if (p_object.a_doc) index(*p_object.a_doc, p_object);
}

// Only a live object in its slot is ever selected, so a selected object's slot is its own
// until it is unselected (a replaced or displaced object is unselected at once).
void DocAccess::setSelected(const CRhinoObject& p_object, int p_state) {
  // Only the step between zero and non-zero touches the set. Going from 1 to 2 changes the stored
  // state and leaves the slot where it is; going from 2 to 0 erases it.
  const bool l_was = p_object.a_selected != 0;
  p_object.a_selected = p_state;
  if (!p_object.a_doc || l_was == (p_state != 0)) return;
  std::set<int>& l_selection = selection(*p_object.a_doc);
  if (l_was)
    l_selection.erase(p_object.a_slot);
  else
    l_selection.insert(p_object.a_slot);
}

int DocAccess::nextSelectedSlot(const CRhinoDoc& p_doc, int p_slot) {
  const std::set<int>* const l_selection = selectionIfAny(p_doc);
  if (!l_selection) return p_doc.SlotCount();
  // The search is strictly after p_slot: with slots 2 and 5 selected, -1 gives 2, 2 gives 5 and 5
  // gives SlotCount(). A walk holds no iterator, so the selection may change between two calls.
  const auto l_next = l_selection->upper_bound(p_slot);
  return l_next == l_selection->end() ? p_doc.SlotCount() : *l_next;
}

namespace {

// Both halves mixed, so that ids differing in any part spread over the table.
std::size_t idHash(const ON_UUID& p_id) {
  // Copied out byte by byte, since an ON_UUID need not be aligned for, or readable as, 64-bit
  // integers.
  std::uint64_t l_half[2];
  std::memcpy(l_half, &p_id, sizeof l_half);
  std::uint64_t l_hash = (l_half[0] ^ (l_half[1] * 0x9E3779B97F4A7C15u)) * 0xD6E8FEB86659FD93u;
  // The shift folds high bits into the low ones. The low bits choose the starting place and the
  // high half is stored in the place, so both must depend on the whole id.
  return static_cast<std::size_t>(l_hash ^ (l_hash >> 29));
}

// The id table: the held ids in order (a_ids) and, over them, open addressing in a table of a
// power of two places with at least half of them empty (a_idPlaces). A place is 0 when empty,
// else the high half of the id's hash and the id's index in a_ids plus one, so that a look-up
// reads the entry only when the halves agree and the place table stays small.
using IdPlace = std::uint64_t;

IdPlace highOf(std::size_t p_hash) { return static_cast<IdPlace>(p_hash) & 0xFFFFFFFF00000000u; }
// The plus one keeps a filled place from being 0: index 0 with a zero high half gives 1. The index
// plus one must fit in the low 32 bits, or it would run into the hash half.
IdPlace placeOf(std::size_t p_hash, std::size_t p_index) { return highOf(p_hash) | (p_index + 1); }
// The index in a_ids of a place that is not empty.
std::size_t indexOf(IdPlace p_place) { return static_cast<std::size_t>(p_place & 0xFFFFFFFFu) - 1; }

// The place holding p_id, or the empty place where it goes.
template <class Places, class Entries>
auto* probe(Places& p_places, const Entries& p_entries, const ON_UUID& p_id) {
  const std::size_t l_hash = idHash(p_id);
  // Works as a remainder only because the size is a power of two; the table must not be empty
  // here.
  const std::size_t l_mask = p_places.size() - 1;
  const IdPlace l_high = highOf(l_hash);
  // Linear probing with wrap-around: in a table of 16 places a hash ending in 14 tries 14, 15, 0,
  // 1 and so on. The loop has no other exit than a match or an empty place, so it relies on the
  // table being at most half full.
  for (std::size_t l_i = l_hash & l_mask;; l_i = (l_i + 1) & l_mask) {
    auto& l_place = p_places[l_i];
    // An empty place proves the id is not held. That is why index() clears an entry's live pointer
    // and leaves its place filled: emptying a place would cut off ids that were pushed past it.
    if (l_place == 0) return &l_place;
    // Equal high halves are only a hint, so the full id is still compared.
    if (highOf(l_place) == l_high && p_entries[indexOf(l_place)].id == p_id) return &l_place;
  }
}

// The entry holding p_id, or null.
template <class Entries>
auto* held(const std::vector<IdPlace>& p_places, Entries& p_entries, const ON_UUID& p_id) {
  using Entry = std::remove_reference_t<decltype(p_entries[0])>;
  // With no places the mask in probe would wrap to the largest value and the read would leave the
  // vector. The nil id is not put into the table by index(), so it is answered without a search.
  if (p_places.empty() || p_id == ON_nil_uuid) return static_cast<Entry*>(nullptr);
  const IdPlace l_place = *probe(p_places, p_entries, p_id);
  return l_place ? &p_entries[indexOf(l_place)] : static_cast<Entry*>(nullptr);
}

// Room for p_count ids in all.
template <class Entries>
void growIds(std::vector<IdPlace>& p_places, const Entries& p_entries, std::size_t p_count) {
  // Doubles from 16 until at most half the places would be filled: 8 ids fit in 16 places, 9 need
  // 32.
  std::size_t l_size = 16;
  while (l_size < 2 * p_count) l_size *= 2;
  // The table does not shrink; a smaller request leaves it alone.
  if (l_size <= p_places.size()) return;
  // Value-initialised to 0, which is the mark of an empty place.
  std::vector<IdPlace> l_places(l_size);
  // A place keeps only half of the hash, so the hash is computed anew from the id. The ids in
  // p_entries are distinct, so each probe ends at an empty place.
  for (std::size_t l_i = 0; l_i < p_entries.size(); ++l_i)
    *probe(l_places, p_entries, p_entries[l_i].id) = placeOf(idHash(p_entries[l_i].id), l_i);
  p_places.swap(l_places);
}

}  // namespace

// A found entry may have a null live pointer: an id stays held after its object is deleted.
// Callers that want an object must test live as well.
const CRhinoDoc::IdEntry* DocAccess::findId(const CRhinoDoc& p_doc, const ON_UUID& p_id) {
  return held(p_doc.a_idPlaces, p_doc.a_ids, p_id);
}

void DocAccess::prefetchId(const CRhinoDoc& p_doc, const ON_UUID& p_id) {
  // Computes the same starting place as probe. It is a hint to the processor and changes no state.
  if (!p_doc.a_idPlaces.empty())
    __builtin_prefetch(&p_doc.a_idPlaces[idHash(p_id) & (p_doc.a_idPlaces.size() - 1)]);
}

CRhinoDoc::IdEntry& DocAccess::holdId(CRhinoDoc& p_doc, const ON_UUID& p_id) {
  // Growing comes before the probe, since it swaps the table and would leave l_place pointing into
  // the old one. With 16 places and 8 ids held, 2 * 9 is more than 16, so the table goes to 32;
  // this happens even if the id turns out to be held.
  if (2 * (p_doc.a_ids.size() + 1) > p_doc.a_idPlaces.size())
    growIds(p_doc.a_idPlaces, p_doc.a_ids, p_doc.a_ids.size() + 1);
  IdPlace* const l_place = probe(p_doc.a_idPlaces, p_doc.a_ids, p_id);
  if (*l_place) return p_doc.a_ids[indexOf(*l_place)];
  *l_place = placeOf(idHash(p_id), p_doc.a_ids.size());
  // The place was given a_ids.size() just before, the index this new entry now gets. Appending may
  // move the vector, so references to entries from earlier calls must not be kept across this one.
  CRhinoDoc::IdEntry& l_entry = p_doc.a_ids.emplace_back();
  l_entry.id = p_id;
  return l_entry;
}

void DocAccess::index(CRhinoDoc& p_doc, CRhinoObject& p_object) {
  const ON_UUID& l_id = p_object.a_attributes.m_uuid;
  if (l_id == ON_nil_uuid) return;
  // The object's document, slot and deleted flag must be up to date before this call, as they
  // decide which way it goes.
  if (isLive(p_doc, p_object)) {
    holdId(p_doc, l_id).live = &p_object;
    return;
  }
  CRhinoDoc::IdEntry* l_entry = held(p_doc.a_idPlaces, p_doc.a_ids, l_id);
  // Cleared only when the entry names this very object. A replaced object shares its id with its
  // replacement, and deleting the old one must not hide the new one from look-ups.
  if (l_entry && l_entry->live == &p_object) l_entry->live = nullptr;
}

void DocAccess::setAttributes(CRhinoObject& p_object, const ON_3dmObjectAttributes& p_attributes) {
  // The id table is not touched. The document calls here change an id this way only before the
  // object is placed, and placing it does the indexing.
  p_object.a_attributes = p_attributes;
}

void DocAccess::setIdAndLayer(CRhinoObject& p_object, const ON_UUID& p_id, int p_layer) {
  CRhinoObjectAttributes& l_attributes = p_object.a_attributes;
  if (l_attributes.FirstUserData()) {
    // Set through a copy, as every change of attributes is: the copy keeps only the data
    // that are copied.
    ON_3dmObjectAttributes l_changed = l_attributes;
    l_changed.m_uuid = p_id;
    l_changed.m_layer_index = p_layer;
    l_attributes = l_changed;
    return;
  }
  // Without user data there is nothing for a copy to filter, so the two fields are written in
  // place and the cost of copying all attributes is saved.
  l_attributes.m_uuid = p_id;
  l_attributes.m_layer_index = p_layer;
}

ON_3dmObjectAttributes DocAccess::attributesOrDefault(const CRhinoDoc& p_doc,
                                                      const ON_3dmObjectAttributes* p_attributes) {
  ON_3dmObjectAttributes l_attributes;
  if (p_attributes)
    l_attributes = *p_attributes;
  else
    p_doc.GetDefaultObjectAttributes(l_attributes);
  return l_attributes;
}

bool DocAccess::inSlot(const CRhinoDoc& p_doc, const CRhinoObject& p_object) {
  // The slot must point back at the object. A replaced object keeps its slot number, but the slot
  // now holds the replacement, so the last test fails for it. The range tests come first to make
  // the read valid.
  return p_object.a_doc == &p_doc && p_object.a_slot >= 0 &&
         p_object.a_slot < static_cast<int>(p_doc.a_slots.size()) &&
         p_doc.a_slots[static_cast<std::size_t>(p_object.a_slot)] == &p_object;
}

bool DocAccess::isLive(const CRhinoDoc& p_doc, const CRhinoObject& p_object) {
  return inSlot(p_doc, p_object) && !p_object.a_deleted;
}

void DocAccess::reserve(CRhinoDoc& p_doc, std::size_t p_count) {
  p_doc.a_slots.reserve(p_doc.a_slots.size() + p_count);
  p_doc.a_objects.reserve(p_doc.a_objects.size() + p_count);
  p_doc.a_ids.reserve(p_doc.a_ids.size() + p_count);
  // Counts one new id for each object to come, so p_count calls of holdId will not rebuild the
  // table.
  growIds(p_doc.a_idPlaces, p_doc.a_ids, p_doc.a_ids.size() + p_count);
}

void DocAccess::placeNew(CRhinoDoc& p_doc, CRhinoObject& p_object, bool p_reference, bool p_idef,
                         CRhinoDoc::IdEntry* p_entry) {
  p_object.a_doc = &p_doc;
  // The serial is taken in the same call that appends to a_objects.
  // LookupObjectByRuntimeSerialNumber relies on this pairing when it looks for serial n at index n
  // - 1.
  p_object.a_serial = p_doc.a_nextObjectSerial++;
  p_object.a_slot = static_cast<int>(p_doc.a_slots.size());
  p_object.a_deleted = false;
  p_object.a_selected = 0;
  p_object.a_reference = p_reference;
  p_object.a_idefGeometry = p_idef;
  p_doc.a_slots.push_back(&p_object);
  // From here the document owns the object, so the caller must release its own pointer. The slots
  // and the id table hold plain pointers.
  p_doc.a_objects.emplace_back(&p_object);
  // A given entry must belong to the object's id and still be valid: no id may have been added
  // since it was fetched. It saves a second search.
  if (p_entry)
    p_entry->live = &p_object;
  else
    index(p_doc, p_object);
}

void DocAccess::placeInSlotOf(CRhinoDoc& p_doc, CRhinoObject& p_new, const CRhinoObject& p_old) {
  p_new.a_doc = &p_doc;
  p_new.a_serial = p_doc.a_nextObjectSerial++;
  p_new.a_slot = p_old.a_slot;
  p_new.a_deleted = false;
  p_new.a_reference = p_old.a_reference;
  p_new.a_idefGeometry = p_old.a_idefGeometry;
  // Only the slot changes hands. The old object stays owned through a_objects, so the journal can
  // still point at it and UndeleteObject can bring it back.
  p_doc.a_slots[static_cast<std::size_t>(p_old.a_slot)] = &p_new;
  p_doc.a_objects.emplace_back(&p_new);
  // Needs the slot written above, as isLive checks it. The shared id's entry now names p_new.
  index(p_doc, p_new);
}

bool DocAccess::slotFreed(const CRhinoDoc& p_doc, const CRhinoObject& p_object) {
  if (p_object.a_doc != &p_doc || p_object.a_slot < 0 ||
      p_object.a_slot >= static_cast<int>(p_doc.a_slots.size()))
    return false;
  const CRhinoObject* l_occupant = p_doc.a_slots[static_cast<std::size_t>(p_object.a_slot)];
  // Also true when the occupant is p_object itself in its deleted state. A live replacement makes
  // it false.
  return !l_occupant || l_occupant->IsDeleted();
}

void DocAccess::putBack(CRhinoDoc& p_doc, CRhinoObject& p_object) {
  // The slot number is used unchecked; UndeleteObject calls slotFreed first, which checks the
  // document and the range.
  CRhinoObject* l_displaced = p_doc.a_slots[static_cast<std::size_t>(p_object.a_slot)];
  p_doc.a_slots[static_cast<std::size_t>(p_object.a_slot)] = &p_object;
  // Runs after the slot is rewritten, so the displaced object no longer counts as live and its id
  // entry drops it.
  if (l_displaced && l_displaced != &p_object) index(p_doc, *l_displaced);
  index(p_doc, p_object);
}

void DocAccess::record(CRhinoDoc& p_doc, std::unique_ptr<UndoAction> p_action) {
  // Set before the recording test, so a change made without a journal still marks the document as
  // modified.
  p_doc.a_modified = true;
  // While a record is undone or redone, the changes it makes must not become new actions; p_action
  // is then simply destroyed.
  if (!p_doc.UndoRecordingIsActive() || p_doc.a_undoing || p_doc.a_redoing) return;
  // The first action of a record makes the redo history stale. Waiting for it means that a record
  // opened and closed without a change leaves redo usable.
  if (p_doc.a_openRecord->IsEmpty()) p_doc.ClearRedoRecords();
  p_doc.a_openRecord->append(std::move(p_action));
}

}  // namespace pf

using pf::DocAccess;

// ---- CRhinoDocProperties ----

bool CRhinoDocProperties::SetModelUnitsAndTolerances(const ON_3dmUnitsAndTolerances& p_units,
                                                     bool p_scaleModel) {
  return a_doc.SetModelUnitsAndTolerances(p_units, p_scaleModel);
}

// ---- CRhinoDoc ----

CRhinoDoc::CRhinoDoc()
    : m_layer_table(*this),
      m_instance_definition_table(*this),
      a_serial(pf::HostState::get().nextDocumentSerial++),
      a_properties(*this) {}

CRhinoDoc::~CRhinoDoc() {
  CRhinoDoc*& l_active = pf::HostState::get().activeDocument;
  if (l_active == this) l_active = nullptr;
  // The objects' blocks are counted off once, not per object.
  pf::ObjectBlocks l_blocks;
  // The journal first: its records only point at objects.
  a_openRecord.reset();
  a_undoRecords.clear();
  a_redoRecords.clear();
  a_ids.clear();
  a_idPlaces.clear();
  a_slots.clear();
  // This destroys the objects, after the journal, id table and slots that hold plain pointers to
  // them are gone.
  a_objects.clear();
  // The map is keyed by address. An entry left behind would be picked up by a later document
  // allocated at the same place.
  selections().erase(this);
}

// On true the callers here give up their pointer to the object; on false they still own it and
// must destroy it.
bool CRhinoDoc::AddObject(CRhinoObject* p_object, bool p_reference, bool p_instanceDefinition) {
  // An object that already has a document has an owner, and taking it in again would give it two.
  if (!p_object || p_object->Document() || p_object->IsDeleted()) return false;
  if (!p_instanceDefinition && pf::dropAddedObject(p_object)) return true;  // @hook CMD none
  ON_UUID l_id = p_object->Attributes().m_uuid;
  // The entry of the object's own id, found once, when no live object holds it.
  IdEntry* l_entry = nullptr;
  if (!ON_UuidIsNil(l_id)) {
    l_entry = &DocAccess::holdId(*this, l_id);
    // An id in use by a live object does not refuse the add: the new object gets a fresh id. An id
    // held only by a deleted object is reused along with its entry.
    if (l_entry->live) l_entry = nullptr;
  }
  if (!l_entry) {
    // The seeded sequence may give ids a file brought in: those are skipped.
    do {
      // A failure here leaves the object unchanged. The loop condition tests for a held entry, not
      // a live one, so a fresh id does not clash with that of a deleted object which may come
      // back.
      if (!ON_CreateUuid(l_id)) return false;
    } while (DocAccess::findId(*this, l_id));
  }
  int l_layer = p_object->Attributes().m_layer_index;
  // A missing, out-of-range or deleted layer is replaced by the current one instead of failing the
  // add.
  if (!validLayer(*this, l_layer)) l_layer = m_layer_table.CurrentLayerIndex();
  // Must come before placeNew, whose index() call reads the id from the object when no entry is
  // passed.
  DocAccess::setIdAndLayer(*p_object, l_id, l_layer);
  DocAccess::placeNew(*this, *p_object, p_reference, p_instanceDefinition, l_entry);
  DocAccess::recordMade(*this, [&] { return pf::addAction(*p_object); });
  // Sent after placing and journaling, so watchers find the object in its slot and under its final
  // id.
  pf::Events::addObject(*this, *p_object);
  if (!p_instanceDefinition) pf::repeatAddedObject(*this, *p_object);  // @hook CMD twice
  return true;
}

namespace {

template <class Object, class Geometry>
Object* addNew(CRhinoDoc& p_doc, Geometry* p_geometry, const ON_3dmObjectAttributes* p_attributes,
               bool p_reference, void (Object::*p_set)(Geometry*)) {
  // Takes ownership at once, so that invalid geometry is destroyed on the early return.
  std::unique_ptr<Geometry> l_geometry(p_geometry);
  if (!l_geometry || !l_geometry->IsValid()) return nullptr;
  auto l_object = std::make_unique<Object>(DocAccess::attributesOrDefault(p_doc, p_attributes));
  (l_object.get()->*p_set)(l_geometry.release());
  // When the add is refused, l_object is destroyed together with the geometry it took.
  if (!p_doc.AddObject(l_object.get(), p_reference)) return nullptr;
  // The document owns the object now; the returned pointer is for use, not for deleting.
  return l_object.release();
}

}  // namespace

CRhinoPointObject* CRhinoDoc::AddPointObject(const ON_3dPoint& p_point,
                                             const ON_3dmObjectAttributes* p_attributes,
                                             CRhinoHistory*, bool p_reference) {
  // The point is a plain value with no geometry to own, so this does its own validity test and
  // does not go through addNew.
  if (!p_point.IsValid()) return nullptr;
  auto l_object =
      std::make_unique<CRhinoPointObject>(DocAccess::attributesOrDefault(*this, p_attributes));
  l_object->SetPoint(p_point);
  if (!AddObject(l_object.get(), p_reference)) return nullptr;
  return l_object.release();
}

CRhinoCurveObject* CRhinoDoc::AddCurveObject(const ON_Curve& p_curve,
                                             const ON_3dmObjectAttributes* p_attributes,
                                             CRhinoHistory*, bool p_reference) {
  // The caller keeps its curve; the duplicate belongs to addNew from here on, also when the add
  // fails.
  return addNew<CRhinoCurveObject, ON_Curve>(*this, p_curve.Duplicate(), p_attributes, p_reference,
                                             &CRhinoCurveObject::SetCurve);
}

CRhinoCurveObject* CRhinoDoc::AddCurveObject(const ON_Line& p_line,
                                             const ON_3dmObjectAttributes* p_attributes,
                                             CRhinoHistory* p_history, bool p_reference) {
  // The temporary curve lives until the call ends, which is enough because the general overload
  // duplicates it. The arc, circle and polyline overloads below work the same way.
  return AddCurveObject(ON_LineCurve(p_line), p_attributes, p_history, p_reference);
}

CRhinoCurveObject* CRhinoDoc::AddCurveObject(const ON_Arc& p_arc,
                                             const ON_3dmObjectAttributes* p_attributes,
                                             CRhinoHistory* p_history, bool p_reference) {
  return AddCurveObject(ON_ArcCurve(p_arc), p_attributes, p_history, p_reference);
}

CRhinoCurveObject* CRhinoDoc::AddCurveObject(const ON_Circle& p_circle,
                                             const ON_3dmObjectAttributes* p_attributes,
                                             CRhinoHistory* p_history, bool p_reference) {
  return AddCurveObject(ON_ArcCurve(p_circle), p_attributes, p_history, p_reference);
}

CRhinoCurveObject* CRhinoDoc::AddCurveObject(const ON_Polyline& p_polyline,
                                             const ON_3dmObjectAttributes* p_attributes,
                                             CRhinoHistory* p_history, bool p_reference) {
  return AddCurveObject(ON_PolylineCurve(p_polyline), p_attributes, p_history, p_reference);
}

CRhinoBrepObject* CRhinoDoc::AddBrepObject(const ON_Brep& p_brep,
                                           const ON_3dmObjectAttributes* p_attributes,
                                           CRhinoHistory*, bool p_reference) {
  return addNew<CRhinoBrepObject, ON_Brep>(*this, p_brep.Duplicate(), p_attributes, p_reference,
                                           &CRhinoBrepObject::SetBrep);
}

CRhinoMeshObject* CRhinoDoc::AddMeshObject(const ON_Mesh& p_mesh,
                                           const ON_3dmObjectAttributes* p_attributes,
                                           CRhinoHistory*, bool p_reference) {
  return addNew<CRhinoMeshObject, ON_Mesh>(*this, p_mesh.Duplicate(), p_attributes, p_reference,
                                           &CRhinoMeshObject::SetMesh);
}

bool CRhinoDoc::DeleteObject(const CRhinoObjRef& p_object, bool, bool p_ignoreModes) {
  CRhinoObject* l_object = const_cast<CRhinoObject*>(p_object.Object());
  if (!l_object || !DocAccess::isLive(*this, *l_object)) return false;
  if (!p_ignoreModes && isLocked(*l_object)) return false;
  // The object keeps its slot and its owner and is only flagged, which is what makes undeleting
  // possible.
  DocAccess::setDeleted(*l_object, true);
  DocAccess::record(*this, pf::deleteAction(*l_object));
  pf::Events::deleteObject(*this, *l_object);
  return true;
}

bool CRhinoDoc::UndeleteObject(const CRhinoObject* p_object) {
  CRhinoObject* l_object = const_cast<CRhinoObject*>(p_object);
  // Refused as well when a live object now holds the same id, since two live objects must not
  // share one.
  if (!l_object || !l_object->IsDeleted() || l_object->Document() != this ||
      LookupObject(l_object->Attributes().m_uuid))
    return false;
  if (!DocAccess::inSlot(*this, *l_object)) {
    // A replaced object comes back into its slot once its replacement is deleted.
    if (!DocAccess::slotFreed(*this, *l_object)) return false;
    DocAccess::putBack(*this, *l_object);
  }
  // Comes after putBack: the indexing inside treats the object as live only if its slot already
  // points at it.
  DocAccess::setDeleted(*l_object, false);
  DocAccess::record(*this, pf::undeleteAction(*l_object));
  pf::Events::unDeleteObject(*this, *l_object);
  return true;
}

bool CRhinoDoc::ReplaceObject(const CRhinoObjRef& p_old, CRhinoObject* p_new, bool p_ignoreModes) {
  CRhinoObject* l_old = const_cast<CRhinoObject*>(p_old.Object());
  // The new object must be unowned and not deleted. On false the caller still owns it.
  if (!l_old || !p_new || l_old == p_new || p_new->Document() || p_new->IsDeleted() ||
      !DocAccess::isLive(*this, *l_old))
    return false;
  if (!p_ignoreModes && isLocked(*l_old)) return false;
  ON_3dmObjectAttributes l_attributes = p_new->Attributes();
  // The replacement keeps the old id, so look-ups by id go on working and now find the new object.
  l_attributes.m_uuid = l_old->Attributes().m_uuid;
  // An unusable layer falls back to the old object's layer, unlike AddObject, which takes the
  // current one.
  if (!validLayer(*this, l_attributes.m_layer_index))
    l_attributes.m_layer_index = l_old->Attributes().m_layer_index;
  DocAccess::setAttributes(*p_new, l_attributes);
  DocAccess::placeInSlotOf(*this, *p_new, *l_old);
  // The id entry names p_new by now, so deleting the old object leaves it alone. This also
  // unselects the old object.
  DocAccess::setDeleted(*l_old, true);
  DocAccess::record(*this, pf::replaceAction(*l_old, *p_new));
  // Watchers get one replacement as three events in this order: replace, delete, add. Both objects
  // are already in their final state.
  pf::Events::replaceObject(*this, *l_old, *p_new);
  pf::Events::deleteObject(*this, *l_old);
  pf::Events::addObject(*this, *p_new);
  return true;
}

CRhinoObject* CRhinoDoc::TransformObject(const CRhinoObjRef& p_object, const ON_Xform& p_xform,
                                         bool p_deleteOriginal, bool p_ignoreModes, bool) {
  const CRhinoObject* l_object = p_object.Object();
  if (!l_object || !DocAccess::isLive(*this, *l_object)) return nullptr;
  if (!p_ignoreModes && isLocked(*l_object)) return nullptr;
  // Copying and transforming run the user data's code: guarded, an escaping exception refuses
  // the transform.
  std::unique_ptr<CRhinoObject> l_copy;
  bool l_transformed = false;
  pf::guardedCall("TransformObject", [&] {
    l_copy.reset(l_object->Duplicate());
    l_transformed =
        l_copy && DocAccess::geometry(*l_copy) && DocAccess::geometry(*l_copy)->Transform(p_xform);
  });
  if (!l_transformed) return nullptr;
  if (p_deleteOriginal) {
    // Read before the replacement, because ReplaceObject deletes the original and so unselects it.
    bool l_selected = l_object->IsSelected() > 0;
    // The lock was tested above by the caller's wish, so modes are ignored here. If it is refused,
    // l_copy destroys the copy.
    if (!ReplaceObject(l_object, l_copy.get(), true)) return nullptr;
    CRhinoObject* l_result = l_copy.release();
    if (l_selected) l_result->Select(true, true, true, true, true, true);
    return l_result;
  }
  ON_3dmObjectAttributes l_attributes = l_copy->Attributes();
  // A nil id makes AddObject create one; the original stays live and keeps its own.
  l_attributes.m_uuid = ON_nil_uuid;
  DocAccess::setAttributes(*l_copy, l_attributes);
  if (!AddObject(l_copy.get(), l_object->IsReference())) return nullptr;
  return l_copy.release();
}

bool CRhinoDoc::ModifyObjectAttributes(const CRhinoObjRef& p_object,
                                       const ON_3dmObjectAttributes& p_attributes, bool p_quiet) {
  CRhinoObject* l_object = const_cast<CRhinoObject*>(p_object.Object());
  if (!l_object || !DocAccess::isLive(*this, *l_object)) return false;
  return l_object->ModifyAttributes(p_attributes, true, p_quiet);
}

bool CRhinoDoc::ShowObject(const CRhinoObjRef& p_object, bool) {
  const CRhinoObject* l_object = p_object.Object();
  if (!l_object || !DocAccess::isLive(*this, *l_object)) return false;
  // Only a hidden object is changed. A locked or normal one counts as shown already, so its mode
  // stays and the call succeeds.
  if (l_object->Attributes().Mode() != ON_ObjectKinds::hidden_object) return true;
  ON_3dmObjectAttributes l_attributes = l_object->Attributes();
  l_attributes.SetMode(ON_ObjectKinds::normal_object);
  return ModifyObjectAttributes(p_object, l_attributes);
}

bool CRhinoDoc::HideObject(const CRhinoObjRef& p_object, bool) {
  const CRhinoObject* l_object = p_object.Object();
  if (!l_object || !DocAccess::isLive(*this, *l_object)) return false;
  if (l_object->Attributes().Mode() == ON_ObjectKinds::hidden_object) return true;
  ON_3dmObjectAttributes l_attributes = l_object->Attributes();
  l_attributes.SetMode(ON_ObjectKinds::hidden_object);
  if (!ModifyObjectAttributes(p_object, l_attributes)) return false;
  // Done only once the mode has changed, so a refused change leaves the selection as it was.
  l_object->Select(false);
  return true;
}

CRhinoObject* CRhinoDoc::LookupObject(const ON_UUID& p_id) const {
  const IdEntry* l_entry = DocAccess::findId(*this, p_id);
  // An id that is held but has no live object gives null, the same answer as an unknown id.
  return l_entry ? l_entry->live : nullptr;
}

CRhinoObject* CRhinoDoc::LookupObjectByRuntimeSerialNumber(unsigned int p_serial) const {
  // Serial 0 is refused first, as 0 - 1 would wrap around in the index below.
  if (p_serial == 0 || p_serial > a_objects.size()) return nullptr;
  CRhinoObject* l_object = a_objects[p_serial - 1].get();
  // The equality test confirms that the object at this index really bears the serial. Deleted and
  // replaced objects are not returned.
  return l_object->RuntimeSerialNumber() == p_serial && DocAccess::isLive(*this, *l_object)
             ? l_object
             : nullptr;
}

CRhinoObject* CRhinoDoc::SlotObject(int p_slot) const {
  if (p_slot < 0 || p_slot >= SlotCount()) return nullptr;
  // The occupant is returned even when it is deleted; callers that want live objects must test it.
  return a_slots[static_cast<std::size_t>(p_slot)];
}

int CRhinoDoc::ObjectSlot(const CRhinoObject* p_object) const {
  if (!p_object || p_object->Document() != this) return -1;
  // A replaced object still reports its former slot, which by then holds its replacement.
  return DocAccess::slotOf(*p_object);
}

// The result is a snapshot in slot order, so objects may be replaced or deleted while a caller
// walks it.
std::vector<CRhinoObject*> CRhinoDoc::LiveObjects() const {
  std::vector<CRhinoObject*> l_objects;
  for (CRhinoObject* l_object : a_slots)
    if (!l_object->IsDeleted()) l_objects.push_back(l_object);
  return l_objects;
}

void CRhinoDoc::GetDefaultObjectAttributes(ON_3dmObjectAttributes& p_attributes) const {
  p_attributes = ON_3dmObjectAttributes();
  p_attributes.m_layer_index = m_layer_table.CurrentLayerIndex();
}

int CRhinoDoc::UnselectAll(bool p_ignorePersistentSelections) {
  int l_count = 0;
  // Walks a copy of the list, because Select(false) can erase slots from the set being listed.
  for (CRhinoObject* l_object : SelectedObjects()) {
    // State 2 is the persistent selection, spared and not counted when
    // p_ignorePersistentSelections is set.
    if (p_ignorePersistentSelections && l_object->IsSelected() == 2) continue;
    l_object->Select(false);
    ++l_count;
  }
  return l_count;
}

std::vector<CRhinoObject*> CRhinoDoc::SelectedObjects() const {
  std::vector<CRhinoObject*> l_objects;
  if (const std::set<int>* const l_selection = selectionIfAny(*this))
    for (int l_slot : *l_selection) l_objects.push_back(a_slots[static_cast<std::size_t>(l_slot)]);
  return l_objects;
}

bool CRhinoDoc::SetModelUnitsAndTolerances(const ON_3dmUnitsAndTolerances& p_units,
                                           bool p_scaleModel) {
  // The tolerances are tested as !(x >= 0.0) rather than x < 0.0, so that NaN is refused too.
  if (!ON::IsUnitSystem(static_cast<int>(p_units.m_unit_system.m_unit_system)) ||
      !(p_units.m_absolute_tolerance >= 0.0) || !(p_units.m_angle_tolerance >= 0.0) ||
      !(p_units.m_relative_tolerance >= 0.0))
    return false;
  // Taken before setUnits overwrites the units, as both the scale and the journal action need the
  // old ones.
  ON_3dmUnitsAndTolerances l_old = a_properties.ModelUnitsAndTolerances();
  if (p_scaleModel) {
    // The factor from old to new units: from millimetres to metres it is 0.001, so a length of
    // 2000 becomes 2.
    double l_scale = ON_UnitScale(l_old.m_unit_system, p_units.m_unit_system);
    if (l_scale != 1.0) {
      ON_Xform l_xform(l_scale);
      // Works on a snapshot, since each transform replaces the object in its slot. Locked objects
      // are scaled too, and the replacements are journaled one by one while a record is open.
      for (CRhinoObject* l_object : LiveObjects()) TransformObject(l_object, l_xform, true, true);
    }
  }
  DocAccess::setUnits(*this, p_units);
  DocAccess::record(*this, pf::unitsAction(l_old, p_units));
  pf::Events::documentPropertiesChanged(*this);
  return true;
}

// ---- Journal ----

bool CRhinoDoc::EnableUndoRecording(bool p_enable) {
  // The old setting is returned so that a caller can put it back afterwards.
  bool l_previous = a_recordingEnabled;
  a_recordingEnabled = p_enable;
  return l_previous;
}

bool CRhinoDoc::UndoRecordingIsActive() const {
  return a_recordingEnabled && a_openRecord != nullptr;
}

unsigned int CRhinoDoc::BeginUndoRecord(const wchar_t* p_description,
                                        const CRhinoCommand* p_command) {
  // Records do not nest: 0 means that none was opened, because one is open already, recording is
  // off or an undo or redo is running.
  if (a_openRecord || !a_recordingEnabled || a_undoing || a_redoing) return 0;
  unsigned int l_serial = a_nextRecordSerial++;
  a_openRecord = std::make_unique<CRhinoUndoRecord>(l_serial, p_description, p_command);
  pf::Events::undoEvent(CRhinoEventWatcher::begin_recording, l_serial, p_command);
  return l_serial;
}

bool CRhinoDoc::EndUndoRecord(unsigned int p_serial) {
  // Serial 0 closes whichever record is open; another value must match it.
  if (!a_openRecord || (p_serial != 0 && p_serial != a_openRecord->SerialNumber())) return false;
  // Moved out before the event, so recording is already inactive when watchers hear of the end and
  // their changes do not join this record.
  std::unique_ptr<CRhinoUndoRecord> l_record = std::move(a_openRecord);
  pf::Events::undoEvent(CRhinoEventWatcher::end_recording, l_record->SerialNumber(),
                        l_record->Command());
  // A record without actions is dropped, so it does not use up an undo step.
  if (!l_record->IsEmpty()) a_undoRecords.push_back(std::move(l_record));
  return true;
}

const CRhinoUndoRecord* CRhinoDoc::LastUndoRecord() const {
  return a_undoRecords.empty() ? nullptr : a_undoRecords.back().get();
}

bool CRhinoDoc::Undo(const CRhinoUndoRecord* p_record) {
  if (a_undoRecords.empty() || a_undoing || a_redoing) return false;
  // A given record must be the latest one; undoing from the middle would run actions against a
  // state they were not made in.
  if (p_record && p_record != a_undoRecords.back().get()) return false;
  std::unique_ptr<CRhinoUndoRecord> l_record = std::move(a_undoRecords.back());
  a_undoRecords.pop_back();
  {
    FlagScope l_undoing(a_undoing);
    pf::Events::undoEvent(CRhinoEventWatcher::begin_undo, l_record->SerialNumber(),
                          l_record->Command());
    const auto& l_actions = l_record->Actions();
    // Backwards, since later actions build on earlier ones: after adding and then deleting an
    // object, the delete must be undone before the add.
    for (auto l_it = l_actions.rbegin(); l_it != l_actions.rend(); ++l_it) (*l_it)->undo(*this);
    pf::Events::undoEvent(CRhinoEventWatcher::end_undo, l_record->SerialNumber(),
                          l_record->Command());
  }
  a_modified = true;
  // The record itself moves to the redo stack, so its actions serve both directions and nothing is
  // rebuilt.
  a_redoRecords.push_back(std::move(l_record));
  return true;
}

bool CRhinoDoc::Redo() {
  if (a_redoRecords.empty() || a_undoing || a_redoing) return false;
  std::unique_ptr<CRhinoUndoRecord> l_record = std::move(a_redoRecords.back());
  a_redoRecords.pop_back();
  {
    FlagScope l_redoing(a_redoing);
    pf::Events::undoEvent(CRhinoEventWatcher::begin_redo, l_record->SerialNumber(),
                          l_record->Command());
    // Forwards, in the order in which the changes were first made.
    for (const auto& l_action : l_record->Actions()) l_action->redo(*this);
    pf::Events::undoEvent(CRhinoEventWatcher::end_redo, l_record->SerialNumber(),
                          l_record->Command());
  }
  a_modified = true;
  a_undoRecords.push_back(std::move(l_record));
  return true;
}

void CRhinoDoc::ClearUndoRecords(bool) {
  // The local vector keeps the records alive while watchers are told of them, and the document's
  // own list is already empty by then.
  std::vector<std::unique_ptr<CRhinoUndoRecord>> l_records = std::move(a_undoRecords);
  a_undoRecords.clear();
  for (const auto& l_record : l_records)
    pf::Events::undoEvent(CRhinoEventWatcher::purge_record, l_record->SerialNumber(),
                          l_record->Command());
  // Redo records continue from the undo history, so they go with it.
  ClearRedoRecords();
}

void CRhinoDoc::ClearRedoRecords() {
  // Emptied before the events, as in ClearUndoRecords. record() also comes here when a record gets
  // its first action.
  std::vector<std::unique_ptr<CRhinoUndoRecord>> l_records = std::move(a_redoRecords);
  a_redoRecords.clear();
  for (const auto& l_record : l_records)
    pf::Events::undoEvent(CRhinoEventWatcher::purge_record, l_record->SerialNumber(),
                          l_record->Command());
}

void CRhinoDoc::Redraw() {
  pf::redrawFrame(*this);
  // Tested first because calling an empty std::function throws. The handler runs through
  // guardedCall, after the frame's own redraw.
  if (redrawHandler()) pf::guardedCall("Redraw", [&] { redrawHandler()(*this); });
}
