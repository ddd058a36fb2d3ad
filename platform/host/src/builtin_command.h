#pragma once
// The base of the host's built-in commands: a fixed English name and identifier.
#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/get.h>
#include <platform/host/modelfile.h>
#include <platform/on/uuid.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pf {

class BuiltIn : public CRhinoCommand {
 public:
  BuiltIn(const wchar_t* p_name, const char* p_uuid, bool p_undo = true)
      : a_name(p_name), a_uuid(ON_UuidFromString(p_uuid)) {
    EnableUndo(p_undo);
  }
  ON_UUID CommandUUID() override { return a_uuid; }
  const wchar_t* EnglishCommandName() override { return a_name; }

 private:
  const wchar_t* a_name;
  ON_UUID a_uuid;
};

// A string getter that refuses unquoted words written like command names ("-_Open"), so a
// missing file name never turns the next command into one.
class PathGetter : public CRhinoGetString {
 protected:
  result acceptToken(const std::wstring& p_token) override;
};

// The image of a model file, or nothing (recorded as refused, with the reason) when it cannot
// be read.
std::optional<ModelImage> readModel(const std::string& p_path, std::string* p_reason = nullptr);

// A path as a script gives it, in UTF-8; "\" reads as "/".
std::string pathText(const wchar_t* p_text);

// Undoes what the running built-in did, for one that could not do all it was asked and fails:
// when it runs outermost with its own undo record, the record is undone and dropped (nothing is
// left to redo). Nested, the enclosing command decides.
void rollBack(CRhinoDoc& p_doc);

// Adds each curve and selects it; the first one the document refuses rolls the run back
// (rollBack) and gives failure.
CRhinoCommand::result addSelectedCurves(CRhinoDoc& p_doc,
                                        std::vector<std::unique_ptr<ON_Curve>> const& p_curves);

}  // namespace pf
