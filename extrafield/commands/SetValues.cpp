/*
 * Applies the pending edits of the Attributes page from a script, such as the one
 * AttributesWidget::setObjects runs. The target objects are the current selection or, with
 * OldSelection=Yes, those the page showed last. They are duplicated, the page's widgets write on
 * the copies, and the copies replace the originals.
 */
#include "extrafield/commands/SetValues.h"

#include <platform/host/get.h>
#include <platform/host/iterator.h>
#include <platform/host/object.h>
#include <platform/on/uuid.h>

#include "attribute/sdk/WithAttributeValues.h"
#include "extrafield/src/Alert.h"
#include "extrafield/src/AttributesWidget.h"
#include "extrafield/src/CopyReplace.h"

namespace extrafields {
namespace command {

SetValues::SetValues() : CRhinoCommand(false, false, nullptr, false) {}

SetValues::~SetValues() = default;

ON_UUID SetValues::CommandUUID() {
  return ON_UuidFromString("C8CC885F-43BD-452C-99FC-AF407BA7A8B2");
}

const wchar_t* SetValues::EnglishCommandName() { return L"XF_SetValues"; }

CRhinoCommand::result SetValues::RunCommand(const CRhinoCommandContext& p_context) {
  if (p_context.IsInteractive()) {
    alert(L"This command is expected to be run only by script.");
    return failure;
  }
  try {
    bool l_oldSelection = false;
    CRhinoGetPoint l_get;
    l_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"OldSelection"),
                                 CRhinoCommandOptionValue(L"No"), CRhinoCommandOptionValue(L"Yes"),
                                 l_oldSelection, &l_oldSelection);
    // The point itself is not used: the prompt serves to read the OldSelection toggle, and Enter
    // alone is accepted as an answer.
    l_get.AcceptNothing(true);
    l_get.GetPoint();

    AttributesWidget* const l_page = AttributesWidget::_Instance();
    if (!l_page) {
      alert(L"No change to write.");
      return failure;
    }
    CRhinoDoc& l_doc = *p_context.Document();
    std::list<CRhinoObject const*> l_objects;
    if (l_oldSelection) {
      l_objects = l_page->shownObjects();
    } else {
      CRhinoObjectIterator l_it(l_doc, CRhinoObjectIterator::normal_or_locked_objects,
                                CRhinoObjectIterator::active_objects);
      l_it.EnableSelectedFilter(true, false);
      for (CRhinoObject const* l_object = l_it.First(); l_object; l_object = l_it.Next())
        l_objects.push_back(l_object);
    }

    Clones l_clones;
    std::list<CRhinoObject*> l_copies;
    for (CRhinoObject const* l_object : l_objects) l_copies.push_back(copyInto(l_clones, l_object));
    try {
      // The finisher runs here, before the values are written, so replaceAll is called below;
      // finishAndReplace would run it a second time. l_copies was filled earlier, so the widgets
      // write only on copies of the chosen objects, not on entries the finisher adds to the table.
      attribute::sdk::ObjectCloner::a_Finisher(l_clones);
      for (attribute::ValueWidget* l_widget : l_page->a_widgets) l_widget->apply(l_copies);
    } catch (...) {
      deleteCopies(l_clones);
      throw;
    }
    // Kept outside the inner try: copies already placed belong to the document, and replaceAll
    // itself deletes those it could not place.
    replaceAll(l_doc, l_clones);
    attribute::sdk::BasicAttributeHolderClassId::Save();
    return success;
  } catch (...) {
    alertUnknownException();
    return failure;
  }
}

namespace {
SetValues g_setValuesCommand;
}  // namespace

}  // namespace command
}  // namespace extrafields
