/*
 * Keeps the records of a component family between live components and the XML archive. A family
 * object is built from a live family for saving, or filled by loading, where archive versions 0 to
 * 3 take a path of their own. Once a list of families is loaded, PostLoad makes the components
 * from their records, retrying those that refer to a component not made yet. The family owns its
 * records through raw pointers, so whatever takes a record off the list must delete it.
 */
#include "component/io/Family.h"

#include <deque>
#include <map>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include "ArchiveCheck.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/io/Component.h"
#include "hostkit/ScriptCommand.h"
#include "hostkit/alert.h"
#include "nominalSize/Key.h"
#include "src/commands/Posted.h"

namespace tw {
namespace component {
namespace io {

namespace {
typedef instance::detail::indexed_lookup_failure<::component::Component, std::wstring>
    ComponentLookupFailure;

// Takes the records of a legacy map in map order.
template <class Map>
void appendValues(Family::Items& p_items, Map const& p_map) {
  for (auto const& l_entry : p_map) p_items.push_back(l_entry.second);
}
}  // namespace

Family::Family(::component::Family const& p) : a_name(p.get_name()) {
  for (::component::Component* l_component : p.itemList())
    a_items.push_back(new Component(*l_component));
}

Family::~Family() {
  for (Component* l_item : a_items) delete l_item;
}

template <class Archive>
void Family::save(Archive& p_archive, unsigned int) const {
  // XML archives are read in the order of writing and check the tags, so load must ask for these
  // two names in this order.
  p_archive << boost::serialization::make_nvp("name", a_name);
  p_archive << boost::serialization::make_nvp("components", a_items);
}

template <class Archive>
void Family::load(Archive& p_archive, unsigned int const p_version) {
  checkVersion("family", p_version, boost::serialization::version<Family>::value);
  // Versions 0 to 3 are read without a family name; loadLegacy takes it from the first record.
  if (p_version < 4) {
    loadLegacy(p_archive, p_version);
    return;
  }
  p_archive >> boost::serialization::make_nvp("name", a_name);
  // Boost clears the list before filling it but does not delete what its pointers refer to, so
  // records already held would leak.
  TW_ASSERT(a_items.empty());
  p_archive >> boost::serialization::make_nvp("components", a_items);
}

template <class Archive>
void Family::loadLegacy(Archive& p_archive, unsigned int const p_version) {
  if (p_version == 0) {
    std::map<std::string, Component*> l_items;
    p_archive >> boost::serialization::make_nvp("a_impl", l_items);
    appendValues(a_items, l_items);
  } else if (p_version < 3) {
    std::map<std::list<nominalSize::Key>, Component*> l_items;
    // Versions 1 and 2 share a layout and differ in the tag alone: 1 reads a_impl, 2 reads
    // a_items.
    p_archive >> boost::serialization::make_nvp(p_version == 1 ? "a_impl" : "a_items", l_items);
    appendValues(a_items, l_items);
  } else {
    TW_ASSERT(a_items.empty());
    p_archive >> boost::serialization::make_nvp("components", a_items);
  }
  // Must come before front(), which is undefined on an empty list.
  if (a_items.empty()) throw ArchiveFault{0, "a family record without components"};
  Component const* const l_first = a_items.front();
  a_name = l_first->a_readInfo ? l_first->a_readInfo->a_name : std::wstring();
}

template <class Archive>
void Family::serialize(Archive& p_archive, unsigned int const p_version) {
  boost::serialization::split_member(p_archive, *this, p_version);
}

template void Family::serialize(boost::archive::xml_iarchive&, unsigned int);
template void Family::serialize(boost::archive::xml_oarchive&, unsigned int);

bool Family::removeUnknownSizes() {
  bool l_removed = false;
  for (auto l_it = a_items.begin(); l_it != a_items.end();) {
    if ((*l_it)->usesUnknownSize()) {
      // The list drops only the pointer, so the record is deleted first; erase then gives the next
      // position, which is why this branch does not advance.
      delete *l_it;
      l_it = a_items.erase(l_it);
      l_removed = true;
    } else {
      ++l_it;
    }
  }
  return l_removed;
}

// All the family names are set on the records, and the families looked up, before the first
// component is made. Records that stay unmade are reported to the user at the end.
void Family::PostLoad(std::list<Family*> const& p) {
  bool l_space = false;
  std::deque<Component const*> l_queue;
  for (Family const* l_family : p) {
    if (!nameWithoutSpace(l_family->a_name)) l_space = true;
    for (Component* l_record : l_family->a_items) l_record->a_familyName = l_family->a_name;
    ::component::Family::Get_Instance(l_family->a_name);
  }
  for (Family const* l_family : p)
    for (Component const* l_record : l_family->a_items) l_queue.push_back(l_record);
  if (l_space) {
    hostkit::alert(L"Some component names contain space(s).");
    hostkit::ScriptCommand::Add_RequiredCommand(commands::fixComponentsNamesCommand());
  }
  // A pass is as many attempts as there are records waiting; one that makes nothing ends.
  std::size_t l_waiting = l_queue.size();
  // If A refers to B and the queue is A, B, the first pass has two attempts: A fails and goes to
  // the back, B is made. One success starts a second pass of one attempt, which makes A. Were B
  // not in the catalog, a pass would end with nothing made and the loop would stop instead of
  // turning forever.
  std::size_t l_made = 0;
  std::size_t l_tried = 0;
  std::map<Component const*, std::wstring> l_missing;  // the id each record waits for
  std::wstring l_refused;
  while (!l_queue.empty()) {
    Component const* const l_record = l_queue.front();
    l_queue.pop_front();
    try {
      l_record->makeComponent();
      ++l_made;
    } catch (ComponentLookupFailure const& l_failure) {
      l_missing[l_record] = l_failure.id();
      l_queue.push_back(l_record);
    } catch (Component::BadDressing const& l_bad) {
      // A refused record is not queued again, since another pass is only of use to a record
      // waiting for a component.
      l_refused += L"\n\t- " + l_record->description() + L": " + l_bad.a_text;
    } catch (TW_error::TW_Exception const&) {
      // The shape code's check of the circles: the catalog reader names the component.
      throw Unmade{l_record->a_id};
    }
    if (++l_tried < l_waiting) continue;
    if (l_made == 0) break;
    l_waiting = l_queue.size();
    l_made = 0;
    l_tried = 0;
  }
  if (!l_refused.empty())
    hostkit::alert((L"The following dressed components cannot be made; they have not been "
                    L"loaded:" +
                    l_refused + L".")
                       .c_str());
  if (l_queue.empty()) return;
  std::wstring l_message =
      L"The following components refer to components that the catalog does not hold; they "
      L"have not been loaded:";
  for (Component const* l_record : l_queue)
    l_message +=
        L"\n\t- " + l_record->description() + L" (no component '" + l_missing[l_record] + L"')";
  hostkit::alert((l_message + L".").c_str());
}

// Sizes A and B with aster C are written as A-B-C, and as A-B when the aster is null.
std::wostream& writeItemKey(std::wostream& p_out, ::component::Family::ItemKey const& p) {
  bool l_first = true;
  for (nominalSize::Key const& l_key : p.first) {
    if (!l_first) p_out << L"-";
    l_first = false;
    p_out << l_key.toWString();
  }
  if (p.second.get_aster()) p_out << L"-" << p.second.get_aster()->toString();
  return p_out;
}

}  // namespace io
}  // namespace component
}  // namespace tw
