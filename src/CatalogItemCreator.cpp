/*
 * Helps a command create catalog components: it asks for a family name, copies objects into the
 * document, offers stereotypes for a component, and takes unfinished catalog changes back.
 * Cancelled prompts leave by CommandException, and CatalogRollback does its work in the
 * destructor, so an exception passing through also undoes what was recorded.
 */
#include "CatalogItemCreator.h"

#include "Property.h"
#include "common/core/TW_error.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/Model.h"
#include "extend/Stereotype.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"

namespace tw {

// Has to be constructed before the run creates the family, because a_newFamily records whether it
// was absent at this moment.
CatalogItemCreator::CatalogRollback::CatalogRollback(std::wstring const& p_family)
    : a_name(p_family), a_newFamily(!::component::Family::Has_Instance(p_family)) {}

CatalogItemCreator::CatalogRollback::~CatalogRollback() {
  if (a_done) return;
  // An exception must not leave the destructor, which may already be running because of another
  // one; that would end the program.
  try {
    while (!a_components.empty()) {
      ::component::Component* const l_component = a_components.back();
      // Components go in reverse order of recording, each taken off the list first so that no
      // pointer to a discarded one remains.
      a_components.pop_back();
      component::Model::Discard(l_component);
    }
    // A family that existed before the run is kept, and so is a new one that still holds
    // components.
    if (a_newFamily && ::component::Family::Has_Instance(a_name)) {
      ::component::Family* const l_family = ::component::Family::Get_Instance(a_name);
      if (l_family->empty()) ::component::Family::Delete(l_family);
    }
  } catch (...) {
    // The run's own failure is reported; the catalog keeps what could not be taken out.
  }
}

// p_name serves as the default and receives the result, and changes only when a name is accepted.
// A refused name is asked for again, except in a script, where repeating the question could loop
// without end.
void CatalogItemCreator::askName(std::wstring& p_name, bool p_scripted) {
  for (;;) {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(L"Enter component's name");
    if (!p_name.empty()) l_get.SetDefaultString(p_name.c_str());
    if (l_get.GetString() != CRhinoGet::string) throw hostkit::CommandException(1);
    std::wstring const l_name = l_get.String();
    std::wstring const l_refusal = component::io::familyNameRefusal(l_name);
    if (l_refusal.empty()) {
      p_name = l_name;
      return;
    }
    hostkit::alert(l_refusal.c_str());
    if (p_scripted) throw hostkit::CommandException(3);
  }
}

void CatalogItemCreator::duplicateObjects(std::list<CRhinoObject const*> const& p_objects,
                                          ON_Xform const& p_xform, hostkit::Doc& p_doc) {
  for (CRhinoObject const* l_object : p_objects) {
    CRhinoObject* const l_copy = l_object->Duplicate();
    p_doc.add(l_copy);
    CRhinoObject* const l_moved = p_doc.transform(l_copy, p_xform, true);
    TW_ASSERT(l_moved);
    // The object returned by the transformation is selected, not l_copy, which it may have
    // replaced.
    int const l_status = l_moved->Select(true, true, true, false);
    TW_ASSERT(l_status != 0);
  }
}

void CatalogItemCreator::offerExtends(::component::Component& p_component,
                                      ExtendAnswers* p_answers) {
  // Each condition is tested after the earlier offers have been applied, so it sees the component
  // with those stereotypes already added or removed.
  for (auto const& l_entry : ::extend::Stereotype<::component::Component>::Get_Instances())
    if (l_entry.second->isSatisfiedBy(&p_component))
      offerExtend(*l_entry.second, p_component, p_answers);
}

// Without p_answers the user is asked each time. With it, the map keeps per stereotype the last
// answer and whether it holds for all: after {true, true} later components get the stereotype
// unasked, after {true, false} the question returns. Only the first question can set the second
// flag. A negative answer also removes a stereotype the component already has.
bool CatalogItemCreator::offerExtend(
    ::extend::Stereotype<::component::Component> const& p_stereotype,
    ::component::Component& p_component, ExtendAnswers* p_answers) {
  bool l_apply = false;
  if (!p_answers) {
    if (!proposeExtend(p_stereotype, p_component, l_apply)) throw hostkit::CommandException(1);
  } else {
    auto l_found = p_answers->find(p_stereotype.get_name());
    if (l_found == p_answers->end()) {
      l_found = p_answers->emplace(p_stereotype.get_name(), std::make_pair(false, false)).first;
      bool l_toAll = false;
      if (!proposeExtend(p_stereotype, p_component, l_apply, &l_toAll))
        throw hostkit::CommandException(1);
      l_found->second = {l_apply, l_toAll};
    } else if (l_found->second.second) {
      l_apply = l_found->second.first;
    } else {
      if (!proposeExtend(p_stereotype, p_component, l_apply)) throw hostkit::CommandException(1);
      l_found->second.first = l_apply;
    }
  }
  // The elbow and tapping hooks ignore a failed lookup of the component's class themselves.
  if (l_apply)
    p_component.add_stereotype(&p_stereotype);
  else
    p_component.remove_stereotype(&p_stereotype);
  return l_apply;
}

}  // namespace tw
