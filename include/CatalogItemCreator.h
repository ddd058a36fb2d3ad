#pragma once
// tw::CatalogItemCreator: the steps shared by the commands that create catalog components: the
// family name, the copy of the shape into the catalog frame, the stereotype (extend) offers.
// An empty base of those commands; its operations act on their arguments only.
#include "hostkit/Doc.h"

#include <platform/rhino.h>

#include <list>
#include <map>
#include <string>
#include <utility>

namespace component {
class Component;
}
namespace extend {
template <class T>
class Stereotype;
}

namespace tw {

class CatalogItemCreator {
 public:
  // By stereotype name: (apply, applies to all), both false in a new entry. One map serves a
  // run that creates several components, so that an answer "to all" is reused.
  typedef std::map<std::wstring, std::pair<bool, bool>> ExtendAnswers;

  // The components a run files in the catalog leave it again, newest first with their block
  // entries, unless the run reaches done(); and so does a family the run created and leaves
  // empty. Their shape files are staged in the run's catalog transaction, which undoes them:
  // destroy the transaction first.
  class CatalogRollback {
   public:
    explicit CatalogRollback(std::wstring const& p_family);
    ~CatalogRollback();
    CatalogRollback(CatalogRollback const&) = delete;
    CatalogRollback& operator=(CatalogRollback const&) = delete;
    void filed(::component::Component* p_component) { a_components.push_back(p_component); }
    void done() { a_done = true; }

   private:
    std::wstring a_name;
    bool a_newFamily;
    std::list<::component::Component*> a_components;
    bool a_done = false;
  };

  // Asks "Enter component's name", offering a non-empty p_name as the default; the typed name
  // replaces p_name unchanged. A name that may not name files under the components folder
  // (component::io::familyNameRefusal) is alerted with the rule it breaks and asked again, or,
  // scripted, ends the command with status 3. Anything but a typed string: status 1.
  static void askName(std::wstring& p_name, bool p_scripted);

  // Each object copied into the document, moved by the transform (the copy replaced) and
  // selected; the given objects stay as they are. A refused selection is the assertion
  // "l_status != 0".
  static void duplicateObjects(std::list<CRhinoObject const*> const& p_objects,
                               ON_Xform const& p_xform, hostkit::Doc& p_doc);

  // Each registered stereotype that the component satisfies, in name order, offered by
  // offerExtend; the others are neither asked nor changed.
  static void offerExtends(::component::Component& p_component, ExtendAnswers* p_answers = nullptr);

  // Asks whether the stereotype applies (with answers: Yes/No to all on the first question
  // of a name, no question once answered to all); adds it to the component or removes it.
  // The answer; a cancelled question ends the command with status 1.
  static bool offerExtend(::extend::Stereotype<::component::Component> const& p_stereotype,
                          ::component::Component& p_component, ExtendAnswers* p_answers);
};

}  // namespace tw
