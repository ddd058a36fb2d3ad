// TW_Disconnect: unlinks piping objects from their neighbours without moving them. The designer
// picks the objects (completed along a coaxial section or a section of one nominal diameter when
// asked) and chooses whether every link of each picked object is cut ("AllCircles") or only the
// links that leave the picked set ("SelectionBorder"). The pipeline labels are rebuilt for the
// pipelines that remain; the disconnected objects end selected.
#include <set>
#include <string>

#include "Completion.h"
#include "ConnectionCircle.h"
#include "LabelUD.h"
#include "ObjectLinks.h"
#include "OptionToggleItem.h"
#include "PipingElementUD.h"
#include "PipingObjectSelector.h"
#include "ScriptCommand.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "deducedVariable/DeducedVariable.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"

namespace commands {

namespace {

// The piping object selector with the choice of the links to cut.
class Selector : public tw::PipingObjectSelector {
 public:
  Selector(hostkit::Doc& p_doc, Selection& p_selection, wchar_t const* p_prompt)
      : tw::PipingObjectSelector(p_doc, p_selection, p_prompt),
        a_borderOnly(false),
        a_disconnectItem(L"Disconnect", L"AllCircles", L"SelectionBorder", &a_borderOnly) {}
  ~Selector() override = default;

  // "Completion" and "Disconnect" stay offered after every pick.
  void clearOptions() override {
    tw::PipingObjectSelector::clearOptions();
    a_disconnectItem.attachTo(this);
  }

  // Only the links that leave the selection are cut.
  bool borderOnly() const { return a_borderOnly.value(); }

 private:
  deducedVariable::s<bool> a_borderOnly;
  tw::OptionToggleItem a_disconnectItem;
};

// The copy of the element's network in the document (each network replaced once for the ids
// of the set), the copy of the element returned.
tw::PipingElementUD* duplicate(hostkit::Doc& p_doc, tw::PipingElementUD const& p_element,
                               std::set<ON_UUID>& p_duplicated) {
  tw::PipingElementUD* const l_current =
      tw::PipingElementUD::Get(p_doc.lookup(p_element.get_ownerId()));
  TW_ASSERT(l_current);
  auto* const l_copy =
      dynamic_cast<tw::PipingElementUD*>(l_current->duplicateAssembly(p_doc, &p_duplicated));
  TW_ASSERT(l_copy);
  return l_copy;
}

// The element leaves its pipeline label, which is split along the pipelines that remain.
void leaveLabel(hostkit::Doc& p_doc, tw::PipingElementUD& p_element) {
  tw::PipelineLabelUD* const l_label = p_element.get_pipelineLabel();
  if (!l_label) return;
  tw::PLlabelLink* const l_link = p_element.unlinkPipelineLabel();
  l_label->removeElement(l_link);
  delete l_link;
  l_label->split(p_doc);
}

}  // namespace

class Disconnect : public tw::ScriptCommand {
 public:
  explicit Disconnect(char const* p_id) : tw::ScriptCommand(p_id, names::Disconnect) {}
  ~Disconnect() override = default;

 protected:
  void run(bool p_scripted) override;
};

void Disconnect::run(bool) {
  hostkit::Doc& l_doc = get_doc();
  tw::PipingObjectSelector::Selection l_selection;
  bool l_borderOnly = false;
  {
    Selector l_selector(l_doc, l_selection, L"Pick object(s) to disconnect");
    l_selector.addCompletionMode(L"NoCompletion", &tw::completeNothing);
    l_selector.addCompletionMode(L"CoaxialSection", &tw::completeCoaxialSection);
    l_selector.addCompletionMode(L"SameDNsection", &tw::completeSameDNsection);
    std::wstring const l_default(L"NoCompletion");
    l_selector.select(&l_default);
    l_borderOnly = l_selector.borderOnly();
  }
  if (l_selection.empty()) return;
  l_doc.unselectAll();
  hostkit::DrawingOff const l_drawingOff(l_doc);
  std::set<ON_UUID> l_duplicated;
  if (!l_borderOnly) {
    for (tw::PipingElementUD const* const l_data : l_selection) {
      TW_ASSERT(l_data);
      tw::PipingElementUD* const l_copy = duplicate(l_doc, *l_data, l_duplicated);
      l_copy->disconnectAll(l_doc);
      leaveLabel(l_doc, *l_copy);
      l_copy->select();
    }
  } else {
    std::set<tw::PipingElementUD*> l_copies;
    for (tw::PipingElementUD const* const l_data : l_selection) {
      TW_ASSERT(l_data);
      l_copies.insert(duplicate(l_doc, *l_data, l_duplicated));
    }
    // The labels are split once the border is cut, so that each split sees the pipelines that
    // remain: the picked elements still linked together keep one label.
    std::set<tw::PipelineLabelUD*> l_labels;
    for (tw::PipingElementUD* const l_copy : l_copies) {
      if (tw::PipelineLabelUD* const l_label = l_copy->get_pipelineLabel())
        l_labels.insert(l_label);
      for (tw::ConnectionCircle* const l_circle : l_copy->get_ccs())
        if (l_circle->isLinked() && !l_copies.count(l_circle->get_opposite()->get_element()))
          l_circle->disconnect(l_doc);
    }
    for (tw::PipelineLabelUD* const l_label : l_labels) l_label->split(l_doc);
    for (tw::PipingElementUD* const l_copy : l_copies) l_copy->select();
  }
  l_doc.redraw();
}

namespace {
Disconnect g_disconnect("57C88E77-FD71-4791-9C28-00BC416FF7B6");
}  // namespace

}  // namespace commands
