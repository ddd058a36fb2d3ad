#pragma once
// XF_Label: numbers the labels of the selected objects, one counter per label prefix (or keeps
// the labels they have, or clears them), and marks each labelled object with a text dot that
// names it.
#include <platform/host/command.h>

namespace extrafields {
namespace command {

class Label : public CRhinoCommand {
 public:
  Label();
  ~Label() override;

  ON_UUID CommandUUID() override;
  const wchar_t* EnglishCommandName() override;
  result RunCommand(const CRhinoCommandContext& p_context) override;
  // The profile's boolean "add-labels"; an entry that cannot be read or written changes
  // nothing.
  void LoadProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile) override;
  void SaveProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile) override;

  // Text dots are put at the labelled objects.
  bool a_addLabelObjects;
};

}  // namespace command
}  // namespace extrafields
