/*
 * Writes label numbers on the selected objects and marks them with text dots. RunCommand reads the
 * options, deletes the selected label dots, lets Relabel work on the selection and then, if
 * wanted, adds a dot for each entry of the list it returns. Relabel changes duplicates of the
 * objects rather than the objects themselves: it gathers them in a_clones and hands them to
 * finishAndReplace in a single call at the end. The counters must be filled from the document
 * before the first number is given, or existing numbers could be used twice.
 */
#include "extrafield/commands/Label.h"

#include <platform/host/doc.h>
#include <platform/host/get.h>
#include <platform/host/iterator.h>
#include <platform/host/object.h>
#include <platform/host/profile.h>
#include <platform/on/uuid.h>
#include <platform/ui/rhino_ui.h>

#include <climits>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/ObjectsSorter.h"
#include "attribute/sdk/Stereotype.h"
#include "common/core/TW_error.h"
#include "extrafield/src/Alert.h"
#include "extrafield/src/CopyReplace.h"
#include "extrafield/src/LabelUD.h"

namespace extrafields {
namespace command {

namespace {

using attribute::sdk::Attribute;

// What happens to a label that is there: cleared, numbered anew, or left as it is. With keep, an
// object whose label has no readable value still gets a number.
enum Mode { removeOnly = 0, overwrite = 1, keep = 2 };

typedef std::list<std::pair<CRhinoObject const*, std::wstring>> LabelList;

// The whole text as a 32-bit int: an optional sign, then decimal digits only.
bool toInt(std::wstring const& p_text, int& p_number) {
  // "-12" gives -12, while an empty text, a lone sign and "7a" are refused and leave p_number
  // untouched.
  std::size_t l_at = 0;
  bool l_negative = false;
  if (l_at < p_text.size() && (p_text[l_at] == L'+' || p_text[l_at] == L'-'))
    l_negative = p_text[l_at++] == L'-';
  if (l_at == p_text.size()) return false;
  long long l_value = 0;
  for (; l_at < p_text.size(); ++l_at) {
    if (p_text[l_at] < L'0' || p_text[l_at] > L'9') return false;
    l_value = l_value * 10 + (p_text[l_at] - L'0');
    // One more than INT_MAX may pass here because "-2147483648" needs it before the sign is
    // applied; stopping at this bound also keeps l_value far from overflowing on long texts.
    if (l_value > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (l_negative) l_value = -l_value;
  if (l_value > INT_MAX || l_value < INT_MIN) return false;
  p_number = static_cast<int>(l_value);
  return true;
}

std::wstring prefixOf(CRhinoObject const* p_object) {
  Attribute const* const l_prefix = attribute::sdk::LabelPrefixStereotype::Get_attr(p_object);
  // Objects without a prefix attribute get the empty prefix and so share one counter.
  return l_prefix ? l_prefix->valueString(p_object) : std::wstring();
}

std::vector<CRhinoObject*> selectedObjects(CRhinoDoc& p_doc) {
  std::vector<CRhinoObject*> l_objects;
  CRhinoObjectIterator l_it(p_doc, CRhinoObjectIterator::normal_or_locked_objects,
                            CRhinoObjectIterator::active_objects);
  l_it.EnableSelectedFilter(true, false);
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
    l_objects.push_back(l_object);
  return l_objects;
}

class Relabel {
 public:
  Relabel(CRhinoDoc& p_doc, Mode p_mode) : a_doc(p_doc), a_mode(p_mode) {}

  LabelList run() {
    if (a_mode != removeOnly) countLabels();
    std::vector<CRhinoObject*> const l_selected = selectedObjects(a_doc);
    attribute::sdk::ObjectsSorter::Objects l_sorted(l_selected.begin(), l_selected.end());
    // Numbers are given out in this order, so the sort decides which object gets the lowest.
    attribute::sdk::ObjectsSorter::Sort(l_sorted);
    for (CRhinoObject const* l_object : l_sorted) {
      Attribute const* const l_label = attribute::sdk::LabelStereotype::Get_attr(l_object);
      if (!l_label) continue;
      if (a_mode == removeOnly) {
        write(l_label, l_object, std::wstring());
        continue;
      }
      std::wstring const l_prefix = prefixOf(l_object);
      std::wstring l_text;
      if (a_mode == keep && l_label->tryValueString(l_object, l_text))
        a_labels.emplace_back(l_object, l_text);
      else
        number(l_label, l_object, l_prefix);
    }
    finishAndReplace(a_doc, a_clones);
    return a_labels;
  }

 private:
  // The highest number of each prefix among the labels of the document (the selected objects
  // left out when they are renumbered).
  void countLabels() {
    CRhinoObjectIterator l_it(a_doc, CRhinoObjectIterator::normal_or_locked_objects,
                              CRhinoObjectIterator::active_objects);
    for (CRhinoObject const* l_object = l_it.First(); l_object; l_object = l_it.Next()) {
      // Numbers about to be replaced do not count: with A1 to A5 in the document and A4 and A5
      // selected, the renumbering starts again at A4.
      if (a_mode == overwrite && l_object->IsSelected()) continue;
      Attribute const* const l_label = attribute::sdk::LabelStereotype::Get_attr(l_object);
      if (!l_label) continue;
      // The prefix of a label only: an object without one has no number to count.
      std::wstring l_text;
      if (!l_label->tryValueString(l_object, l_text)) continue;
      std::wstring const l_prefix = prefixOf(l_object);
      int l_number = 0;
      // With prefix "A", the text "A12" counts as 12, while "B3" and "A1b" are passed over. A text
      // shorter than the prefix already fails the comparison, so substr never starts past its end.
      if (l_text.compare(0, l_prefix.size(), l_prefix) != 0 ||
          !toInt(l_text.substr(l_prefix.size()), l_number))
        continue;
      // A prefix no label counted starts at 0.
      int& l_counter = a_counters[l_prefix];
      if (l_number > l_counter) l_counter = l_number;
    }
  }

  void number(Attribute const* p_label, CRhinoObject const* p_object,
              std::wstring const& p_prefix) {
    int& l_counter = a_counters[p_prefix];
    // Adding 1 to INT_MAX would overflow, so the prefix is used up at this point; other prefixes
    // go on.
    if (l_counter == INT_MAX) {
      alert(L"No number is left for the labels of the prefix '" + p_prefix +
            L"': an object is left without a new label.");
      return;
    }
    std::wstring const l_text = p_prefix + std::to_wstring(l_counter + 1);
    // The counter moves after a successful write, so an object that refuses its label leaves no
    // gap: after A3, a failed A4 is offered to the next object with that prefix.
    if (CRhinoObject const* const l_copy = write(p_label, p_object, l_text)) {
      ++l_counter;
      a_labels.emplace_back(l_copy, l_text);
    }
  }

  // The copy with the label written; null, nothing copied, when the label cannot be written.
  CRhinoObject const* write(Attribute const* p_label, CRhinoObject const* p_object,
                            std::wstring const& p_text) {
    // The label is set on a duplicate, and the document's object stays as it is. If setValue
    // fails, the unique_ptr deletes the duplicate.
    std::unique_ptr<CRhinoObject> l_copy(p_object->Duplicate());
    if (!p_label->setValue(l_copy.get(), p_text)) {
      alert(L"The label '" + p_text + L"' cannot be written on the attribute '" +
            p_label->get_name() + L"': the object keeps its label.");
      return nullptr;
    }
    a_clones[p_object] = l_copy.get();
    return l_copy.release();
  }

  CRhinoDoc& a_doc;
  Mode const a_mode;
  std::map<std::wstring, int> a_counters;
  Clones a_clones;
  LabelList a_labels;
};

// Deletes the selected dots that carry a label's user data.
void removeLabelObjects(CRhinoDoc& p_doc) {
  std::vector<CRhinoObject*> l_dots;
  for (CRhinoObject* l_object : selectedObjects(p_doc))
    if (l_object->GetGeometryUserData(LabelUD::m_LabelUD_class_id.Uuid()))
      l_dots.push_back(l_object);
  for (CRhinoObject* l_dot : l_dots) {
    bool const l_status = p_doc.DeleteObject(CRhinoObjRef(l_dot), true, false);
    TW_ASSERT(l_status);
  }
}

void addLabelObject(CRhinoDoc& p_doc, CRhinoObject const* p_object, std::wstring const& p_text) {
  auto l_dot = std::make_unique<CRhinoTextDot>();
  l_dot->SetTextString(p_text.c_str());
  l_dot->SetPoint(p_object->BoundingBox().Center());
  ON_3dmObjectAttributes l_attributes = l_dot->Attributes();
  l_attributes.m_layer_index = p_object->Attributes().m_layer_index;
  bool l_status = l_dot->ModifyAttributes(l_attributes, true, false);
  TW_ASSERT(l_status);
  l_status = p_doc.AddObject(l_dot.get(), false, false);
  TW_ASSERT(l_status);
  CRhinoTextDot* const l_added = l_dot.release();
  // The user data ties the dot to its object and is what removeLabelObjects looks for in a later
  // run. The dot owns it once attached, hence the release after the check.
  std::unique_ptr<LabelUD> l_data(new LabelUD(p_object));
  l_status = l_added->AttachGeometryUserData(l_data.get());
  TW_ASSERT(l_status);
  l_data.release();
}

}  // namespace

Label::Label() : CRhinoCommand(false, false, nullptr, false), a_addLabelObjects(true) {}

Label::~Label() = default;

ON_UUID Label::CommandUUID() { return ON_UuidFromString("C13A5BF2-FDF3-4E46-AEF7-00A493C44740"); }

const wchar_t* Label::EnglishCommandName() { return L"XF_Label"; }

void Label::LoadProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile) {
  bool l_value = a_addLabelObjects;
  if (p_profile.LoadProfileBool(p_section, L"add-labels", l_value)) a_addLabelObjects = l_value;
}

void Label::SaveProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile) {
  p_profile.SaveProfileBool(p_section, L"add-labels", a_addLabelObjects);
}

CRhinoCommand::result Label::RunCommand(const CRhinoCommandContext& p_context) {
  try {
    CRhinoDoc& l_doc = *p_context.Document();
    Mode l_mode = keep;
    CRhinoGetOption l_get;
    l_get.SetCommandPrompt(L"Options");
    l_get.AcceptNothing(true);
    for (bool l_again = true; l_again;) {
      l_again = false;
      bool l_overwrite = l_mode == overwrite;
      // The toggles hold pointers to l_overwrite and a_addLabelObjects, and l_overwrite is new in
      // each pass, so the old options must go before they are added again.
      l_get.ClearCommandOptions();
      int const l_removeOnly = l_get.AddCommandOption(CRhinoCommandOptionName(L"RemoveOnly"));
      int const l_oldValues = l_get.AddCommandOptionToggle(
          CRhinoCommandOptionName(L"OldValues"), CRhinoCommandOptionValue(L"Keep"),
          CRhinoCommandOptionValue(L"Overwrite"), l_overwrite, &l_overwrite);
      l_get.AddCommandOptionToggle(
          CRhinoCommandOptionName(L"AddLabelObjects"), CRhinoCommandOptionValue(L"No"),
          CRhinoCommandOptionValue(L"Yes"), a_addLabelObjects, &a_addLabelObjects);
      CRhinoGet::result const l_result = l_get.GetOption();
      if (l_result == CRhinoGet::cancel) return cancel;
      if (l_result == CRhinoGet::nothing) break;
      if (l_result != CRhinoGet::option || !l_get.Option()) {
        RhinoMessageBox(L"Unexpected option result.", L"Error", MB_OK);
        break;
      }
      // RemoveOnly and OldValues settle the mode and end the loop; AddLabelObjects just flips its
      // field and asks again. Enter alone leaves keep, and a click on OldValues turns it into
      // overwrite.
      int const l_index = l_get.Option()->m_option_index;
      if (l_index == l_removeOnly)
        l_mode = removeOnly;
      else if (l_index == l_oldValues)
        l_mode = l_overwrite ? overwrite : keep;
      else
        l_again = true;
    }

    // The old dots go before Relabel looks at the selection, so none of them is treated as an
    // object to label.
    removeLabelObjects(l_doc);
    LabelList const l_labels = Relabel(l_doc, l_mode).run();
    if (l_mode != removeOnly && a_addLabelObjects)
      for (auto const& l_entry : l_labels) addLabelObject(l_doc, l_entry.first, l_entry.second);
    l_doc.Redraw();
    return success;
  } catch (...) {
    alertUnknownException();
    return failure;
  }
}

namespace {
Label g_labelCommand;
}  // namespace

}  // namespace command
}  // namespace extrafields
