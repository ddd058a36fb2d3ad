// TW_AddComponent: places one catalog component. With pipes or free ends of a pipeline selected
// (or a pipeline pointed at), a family that fits their sizes is chosen and one of its components
// goes into a pipe (which it replaces with the pipes that join it to the pipe's former ends) or
// onto a free end. With nothing selected the component is placed freely on the current layer.
// The five families chosen last are kept in the profile, the most recent first.
#include <algorithm>
#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CCpicker.h"
#include "ComponentInsertion.h"
#include "ComponentPositionPicker.h"
#include "ConnectionCircle.h"
#include "EditRollback.h"
#include "GetPositionOnAPipe.h"
#include "InsertionCandidates.h"
#include "PipingElementUD.h"
#include "ScriptCommand.h"
#include "Selection.h"
#include "blocksCleanup.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/LayerSpec.h"
#include "component/Model.h"
#include "component/NoComponentFound.h"
#include "component/io/Choosers.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "hostkit/ProfileContext.h"
#include "hostkit/alert.h"
#include "tracekit/File.h"

namespace commands {

namespace {

std::size_t const g_recentCount = 5;

// Names count from one: index 0 gives "last added component 1".
std::wstring recentKey(std::size_t p_index) {
  return L"last added component " + std::to_wstring(p_index + 1);
}

bool isFree(tw::ConnectionCircle* p) { return !p->isLinked(); }

// The block definitions a run imports: unless kept, those that no object uses are deleted
// when the run ends, so that a cancelled or failed run leaves the document's definitions as
// they were.
class ImportedDefinitions {
 public:
  explicit ImportedDefinitions(hostkit::Doc& p_doc) : a_doc(p_doc) {}
  ImportedDefinitions(ImportedDefinitions const&) = delete;
  ImportedDefinitions& operator=(ImportedDefinitions const&) = delete;
  // An object placed before a failure has to be gone by now, or its definition counts as used and
  // stays. Callers therefore declare their EditRollback after this object, so that it is destroyed
  // first.
  ~ImportedDefinitions() {
    if (a_kept) return;
    for (int const l_index : a_imported) {
      CRhinoInstanceDefinition const* const l_definition =
          static_cast<hostkit::Doc const&>(a_doc).instanceDefinitionTable()[l_index];
      ON_SimpleArray<CRhinoInstanceObject*> l_references;
      if (l_definition && !l_definition->IsDeleted() &&
          l_definition->GetReferences(l_references, 0) == 0)
        a_doc.instanceDefinitionTable().DeleteInstanceDefinition(l_index, false, false);
    }
  }
  // The component's definition, imported when the document lacks it.
  CRhinoInstanceDefinition const* import(::component::Component const& p_component) {
    // Must be asked before the import, after which the answer no longer tells who brought the
    // definition. One the document already had is not listed, so the destructor leaves it alone.
    bool const l_had = tw::component::Model::Has_Definition(p_component.get_id(), a_doc);
    CRhinoInstanceDefinition const* const l_definition =
        tw::component::Model::Import(p_component, a_doc);
    if (!l_had && l_definition) a_imported.push_back(l_definition->Index());
    return l_definition;
  }
  void keep() { a_kept = true; }

 private:
  hostkit::Doc& a_doc;
  std::vector<int> a_imported;
  bool a_kept = false;
};

}  // namespace

class AddComponent : public tw::ScriptCommand {
 public:
  explicit AddComponent(char const* p_id) : tw::ScriptCommand(p_id, names::AddComponent) {}

  // Fills the list with five empty names first, so it has five entries whatever the profile holds.
  // The first missing entry ends the reading: with two names saved, entries three to five stay
  // empty.
  void load(hostkit::ProfileContext& p_context) override {
    std::list<std::wstring>& l_recent = ::component::Family::a_LastAdded;
    l_recent.assign(g_recentCount, std::wstring());
    auto l_entry = l_recent.begin();
    try {
      for (std::size_t l_i = 0; l_i < g_recentCount; ++l_i, ++l_entry) {
        // Read into a local, so that a failed load cannot leave a half-changed entry in the list.
        std::wstring l_name;
        p_context.load(recentKey(l_i), l_name);
        *l_entry = l_name;
      }
    } catch (hostkit::MissingProfileEntry const&) {
    }
  }

  void save(hostkit::ProfileContext& p_context) override {
    std::list<std::wstring>& l_recent = ::component::Family::a_LastAdded;
    while (l_recent.size() < g_recentCount) l_recent.push_back(std::wstring());
    // Padded above and cut here to exactly five names, so that each of the five profile entries is
    // overwritten and no older name survives.
    l_recent.resize(g_recentCount);
    std::size_t l_i = 0;
    for (std::wstring const& l_name : l_recent) p_context.save(recentKey(l_i++), l_name);
  }

 protected:
  void run(bool p_scripted) override;

 private:
  typedef std::list<CRhinoObject const*> Objects;
  typedef std::list<tw::ConnectionCircle*> Circles;

  void selectPipeline(Objects& p_selected, Circles& p_freeCCs);
  std::shared_ptr<tw::InsertionCandidates> chooseCandidates(Objects const& p_selected,
                                                            Circles const& p_freeCCs,
                                                            bool p_scripted);
  void insert(Objects const& p_selected, Circles const& p_freeCCs,
              std::shared_ptr<tw::InsertionCandidates> const& p_candidates);
  void placeFreely(bool p_scripted);
};

// Chooses between two ways: insert() when pipes or free ends are selected or pointed at,
// placeFreely() when there are none. An exception from either skips the final unselect and redraw.
void AddComponent::run(bool p_scripted) {
  hostkit::Doc& l_doc = get_doc();
  tw::component::loadLayerSpecs();
  Objects l_selected;
  Circles l_freeCCs;
  selectPipeline(l_selected, l_freeCCs);
  bool l_free = l_selected.empty() && l_freeCCs.empty();
  if (!l_free) {
    std::shared_ptr<tw::InsertionCandidates> l_candidates;
    try {
      l_candidates = chooseCandidates(l_selected, l_freeCCs, p_scripted);
    } catch (::component::NoComponentFound const&) {
      hostkit::alert(
          "No allowed component compatible with selection was found in the catalog.\n\n"
          "Canceling selection");
      // From here the run goes on as if nothing had been selected, and the component is placed
      // freely.
      l_selected.clear();
      l_freeCCs.clear();
      l_free = true;
    }
    // An unknown family was alerted: nothing is placed.
    if (!l_free && !l_candidates) throw hostkit::CommandException(3);
    if (!l_free) insert(l_selected, l_freeCCs, l_candidates);
  }
  if (l_free) placeFreely(p_scripted);
  l_doc.unselectAll();
  l_doc.redraw();
}

void AddComponent::insert(Objects const& p_selected, Circles const& p_freeCCs,
                          std::shared_ptr<tw::InsertionCandidates> const& p_candidates) {
  hostkit::Doc& l_doc = get_doc();
  // A typed family none of whose components fits the selection.
  if (p_candidates->isEmpty()) {
    hostkit::alert("No allowed component compatible with selection was found in the catalog.");
    throw hostkit::CommandException(3);
  }
  // A failure anywhere below leaves the objects as they were.
  ImportedDefinitions l_imported(l_doc);
  // Declared after l_imported on purpose: on a failure the objects are undone first, and only then
  // does l_imported look for definitions without references.
  tw::EditRollback l_rollback(l_doc);
  for (::component::Component const* l_component : p_candidates->components())
    l_imported.import(*l_component);
  std::unique_ptr<tw::GetPositionOnAPipe> l_picker =
      std::make_unique<tw::GetPositionOnAPipe>(p_selected, p_freeCCs, p_candidates, l_doc);
  // Results 2 and 4 are the ones that carry a position.
  int const l_result = l_picker->run(nullptr, nullptr);
  // No position: nothing is placed, and what the run imported goes with its undo.
  if (l_result != 2 && l_result != 4) hostkit::endCommand(CRhinoCommand::nothing);
  std::wostringstream l_line;
  l_line << *p_candidates;
  traceFile() << L"AddComponentIntoPipe " << l_picker->getter().currentPoint() << L" "
              << l_line.str() << L"\n";
  tw::blocksCleanup(l_doc);
  // Comes before the position context and the transformation are read from the picker for the
  // insertion.
  l_picker->prepare(l_doc);
  tw::ComponentInsertion l_insertion(l_doc, l_picker->positionContext(),
                                     *l_picker->transformation());
  l_insertion.connect(l_doc);
  // Reached only when connect() has succeeded; an exception before this line undoes the objects
  // and then the imported definitions.
  l_rollback.commit();
  l_imported.keep();
}

void AddComponent::placeFreely(bool p_scripted) {
  hostkit::Doc& l_doc = get_doc();
  bool const l_piping = hostkit::Layer::CurrentIsPiping(l_doc);
  l_doc.init_hasChanged();
  // The current layer decides which components can be chosen, so a layer that is not for piping
  // ends the command before the chooser opens.
  if (!l_piping) throw hostkit::CommandException(3);
  ::component::Component* l_component = nullptr;
  try {
    l_component = tw::component::io::chooseComponent(l_doc.currentLayer(), p_scripted);
  } catch (tw::component::io::UnknownComponentId const& l_failure) {
    tw::component::io::refuseComponentId(l_failure);
  } catch (::component::Family::ComponentLookupFailure const& l_failure) {
    // Builds the id for the message from the diameters, and adds the second part of the key only
    // when there is one.
    std::wstring l_id = ::component::Component::NdId(l_failure.a_key.first);
    if (l_failure.a_key.second.get_aster())
      l_id = ::component::Component::IdString(l_id, l_failure.a_key.second.get_aster()->toString());
    hostkit::alert((L"Component '" + l_id + L"' not found in family '" +
                    l_failure.a_family->get_name() + L"'.")
                       .c_str());
    throw hostkit::CommandException(3);
  }
  TW_ASSERT(l_component);
  ImportedDefinitions l_imported(l_doc);
  tw::EditRollback l_rollback(l_doc);
  CRhinoInstanceDefinition const* const l_definition = l_imported.import(*l_component);
  tw::ComponentPositionPicker l_picker(l_component, l_definition, l_doc);
  // The second pick runs only if the first ended with 4, and both must do so before anything is
  // added.
  if (l_picker.pickUntilAccepted(nullptr) != 4 || l_picker.pick() != 4)
    hostkit::endCommand(CRhinoCommand::nothing);
  l_picker.addComponent(l_doc);
  l_imported.keep();
  l_rollback.commit();
}

void AddComponent::selectPipeline(Objects& p_selected, Circles& p_freeCCs) {
  hostkit::Doc& l_doc = get_doc();
  // Reads pipes and free ends from the selection, then clears it. Used for what was selected
  // beforehand and again for the pipeline pointed at, so both cases give the same lists.
  auto const l_read = [&] {
    p_selected = tw::selectedPipingObjects(2);
    p_freeCCs = tw::selectedConnectionCircles(&isFree);
    l_doc.unselectAll();
  };
  l_read();
  if (!p_selected.empty() || !p_freeCCs.empty()) return;
  tw::CCpicker l_picker(l_doc);
  l_picker.getter().AcceptNothing(true);
  // Stands for "nothing chosen". It remains when the document offers no candidate, so the pick is
  // skipped and both lists stay empty, which run() takes as free placement.
  int l_result = 1;
  if (l_picker.hasCandidates())
    l_result = l_picker.pick(
        L"Choose in which pipeline you want to add a component (Right-click to select nothing)");
  switch (l_result) {
    case 0:
      throw hostkit::CommandException(1);
    case 1:
      break;
    case 4:
      // The picker turns the chosen pipeline into a selection, which the lambda then reads like
      // one made by hand.
      l_picker.selectChosenPipeline();
      l_read();
      TW_ASSERT(!p_selected.empty() || !p_freeCCs.empty());
      break;
    default:
      TW_ASSERT(0);
  }
  l_doc.unselectAll();
}

// Collects the sizes of pipes and of free ends separately and finds the one layer whose rule
// applies. Needs at least one pipe or free end, which run() checks. The result can be null, and
// run() handles that.
std::shared_ptr<tw::InsertionCandidates> AddComponent::chooseCandidates(Objects const& p_selected,
                                                                        Circles const& p_freeCCs,
                                                                        bool p_scripted) {
  hostkit::Doc& l_doc = get_doc();
  tw::InsertionCandidates::Nds l_pipeNds, l_circleNds;
  std::vector<int> l_layers;  // of the pipes, each once, in selection order
  for (CRhinoObject const* l_object : p_selected) {
    tw::PipingElementUD const* const l_data = tw::PipingElementUD::Get(l_object);
    TW_ASSERT(l_data);
    // The first circle stands for the whole pipe.
    l_pipeNds.insert(l_data->ccs().front()->circle.a_nd);
    int const l_tmp = l_object->Attributes().m_layer_index;
    // Searched in a vector rather than kept in a set, to preserve the selection order for the
    // message. Pipes on layers 4, 4 and 7 give 4 and 7, and the alert names both.
    if (std::find(l_layers.begin(), l_layers.end(), l_tmp) == l_layers.end())
      l_layers.push_back(l_tmp);
  }
  // The layer rule needs one layer.
  if (l_layers.size() > 1) {
    std::wstring l_names;
    for (int const l_index : l_layers)
      l_names += (l_names.empty() ? L"'" : L", '") +
                 std::wstring(l_doc.layer(l_index).get_name().Array()) + L"'";
    hostkit::alert((L"The selected pipes are on different layers.\n" + l_names).c_str());
    throw hostkit::CommandException(3);
  }
  // With pipes selected their layer decides, whatever the layers of the free ends; -1 marks that
  // there is no pipe.
  int l_layer = l_layers.empty() ? -1 : l_layers.front();
  for (tw::ConnectionCircle const* l_circle : p_freeCCs) l_circleNds.insert(l_circle->circle.a_nd);
  // Free ends alone: the rule of the first free end's layer.
  if (l_layer < 0) l_layer = p_freeCCs.front()->layerIndex();
  return tw::InsertionCandidates::Choose(l_pipeNds, l_circleNds, l_doc.layer(l_layer), p_scripted);
}

namespace {
AddComponent g_addComponent("CF085C93-D767-4B7A-9F4E-264163B867F0");
}  // namespace

}  // namespace commands
