/*
 * Asks for objects, an attribute and a text, then writes the text on copies of the objects, which
 * replace the originals. The text is checked against the view's type before any object is
 * duplicated, so a cancelled entry leaves nothing to undo. From the first copyInto on, the table
 * of copies has to end in deleteCopies or finishAndReplace.
 */
#include "extrafield/commands/SetValue.h"

#include <platform/host/get.h>
#include <platform/on/uuid.h>

#include "attribute/sdk/Errors.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "extrafield/src/CopyReplace.h"

namespace extrafields {
namespace command {

SetValue::SetValue() : AccessValueCommand() {}

SetValue::~SetValue() = default;

ON_UUID SetValue::CommandUUID() {
  return ON_UuidFromString("9BE70316-A4FD-4AC6-BD19-1E5A71F9B8EB");
}

const wchar_t* SetValue::EnglishCommandName() { return L"XF_SetValue"; }

CRhinoCommand::result SetValue::RunCommand(const CRhinoCommandContext& p_context) {
  bool const l_scripted = !p_context.IsInteractive();
  AttributeView::Objects l_objects;
  if (AskObjects(l_objects) != 0) return cancel;
  AttributeView* l_view = nullptr;
  // Code 3 is reported as a failure, each other nonzero code as a cancel.
  switch (AskAttribute(l_view, l_scripted, false)) {
    case 0:
      break;
    case 3:
      return failure;
    default:
      return cancel;
  }

  AttributeView::Result const l_current = l_view->value(l_objects);
  if (!l_current.a_value) {
    Inform(l_scripted, L"Failed to read value for attribute '" + l_view->a_attributeName + L"'.\n");
    return failure;
  }
  if (l_current.a_readOnly) {
    Inform(l_scripted, L"The attribute '" + l_view->a_attributeName + L"' is read-only.\n");
    return failure;
  }

  CRhinoGetString l_get;
  std::wstring const l_prompt =
      L"Enter new value (current is '" + l_current.a_value->text() + L"')";
  l_get.SetCommandPrompt(l_prompt.c_str());
  std::wstring l_text;
  // A refused text shows the type's message and asks again; an answer that is not a string, such
  // as Escape, ends the command.
  for (;;) {
    if (l_get.GetString() != CRhinoGet::string) return cancel;
    l_text = l_get.String();
    try {
      l_view->a_type->check(l_text);
      break;
    } catch (attribute::sdk::Error const& l_error) {
      Inform(l_scripted, l_error.message());
    }
  }

  Clones l_clones;
  for (CRhinoObject const* l_object : l_objects) {
    CRhinoObject* const l_copy = copyInto(l_clones, l_object);
    // One refused write gives up the whole command: the document still holds the untouched
    // originals, so deleting the copies is enough.
    if (!l_view->setValue(l_copy, l_text)) {
      deleteCopies(l_clones);
      return failure;
    }
  }
  finishAndReplace(*p_context.Document(), l_clones);
  attribute::sdk::BasicAttributeHolderClassId::Save();
  return success;
}

namespace {
SetValue g_setValueCommand;
}  // namespace

}  // namespace command
}  // namespace extrafields
