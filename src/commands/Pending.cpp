// The commands whose work is not built yet. Each is one static object of its own class; a
// command leaves this file when its work is built.
#include "Pending.h"

#include "commands/Names.h"
#include "common/instance/singleton.h"
#include "hostkit/Command.h"

namespace commands {

PendingCommand::PendingCommand(char const* p_id, wchar_t const* p_englishName,
                               wchar_t const* p_part)
    : tw::ScriptCommand(p_id, p_englishName), a_Part(p_part) {}

void PendingCommand::run(bool) {
  RhinoApp().Print(L"%ls is not available yet: %ls are not built.\n", name(), a_Part);
  throw hostkit::CommandException(CRhinoCommand::failure);
}

namespace {

wchar_t const g_pipeline[] = L"the pipeline commands";
wchar_t const g_catalog[] = L"the catalog and utility commands";

// A pipeline command.
template <wchar_t const* Name>
class Pipeline : public PendingCommand {
 public:
  explicit Pipeline(char const* p_id) : PendingCommand(p_id, Name, g_pipeline) {}
};

// A catalog or utility command.
template <wchar_t const* Name>
class Catalog : public PendingCommand {
 public:
  explicit Catalog(char const* p_id) : PendingCommand(p_id, Name, g_catalog) {}
};

}  // namespace

// The classes the other parts of the plug-in name; single-instance ones are registered.
class About : public Pipeline<names::About> {
  using Pipeline::Pipeline;
};
class AddComponent : public Pipeline<names::AddComponent> {
  using Pipeline::Pipeline;
};
class Avoidance : public Pipeline<names::Avoidance> {
  using Pipeline::Pipeline;
};
class CC_CreateDressedItem : public Catalog<names::CC_CreateDressedItem> {
  using Catalog::Catalog;
};
class CC_CreateItem : public Catalog<names::CC_CreateItem> {
  using Catalog::Catalog;
};
class CC_DeleteItem : public Catalog<names::CC_DeleteItem> {
  using Catalog::Catalog;
};
class CC_ExportMissingShapes : public Catalog<names::CC_ExportMissingShapes>,
                               public instance::singleton_rough<CC_ExportMissingShapes> {
  using Catalog::Catalog;
};
class CC_RenameItem : public Catalog<names::CC_RenameItem> {
  using Catalog::Catalog;
};
class CC_Save : public Catalog<names::CC_Save> {
  using Catalog::Catalog;
};
class CC_SetStereotypes : public Catalog<names::CC_SetStereotypes> {
  using Catalog::Catalog;
};
class ChangeElbows : public Pipeline<names::ChangeElbows> {
  using Pipeline::Pipeline;
};
class Connect : public Pipeline<names::Connect> {
  using Pipeline::Pipeline;
};
class Cut : public Pipeline<names::Cut> {
  using Pipeline::Pipeline;
};
class Disconnect : public Pipeline<names::Disconnect> {
  using Pipeline::Pipeline;
};
class DrawAxes : public Pipeline<names::DrawAxes> {
  using Pipeline::Pipeline;
};
class ExplodeDressedComponent : public Catalog<names::ExplodeDressedComponent> {
  using Catalog::Catalog;
};
class Replace : public Pipeline<names::Replace> {
  using Pipeline::Pipeline;
};
class ReplaceDiameters : public Pipeline<names::ReplaceDiameters> {
  using Pipeline::Pipeline;
};
class Rotate : public Pipeline<names::Rotate> {
  using Pipeline::Pipeline;
};
class SelectFreeEnds : public Pipeline<names::SelectFreeEnds> {
  using Pipeline::Pipeline;
};
class SelectWholePipeline : public Pipeline<names::SelectWholePipeline> {
  using Pipeline::Pipeline;
};
class Slide : public Pipeline<names::Slide> {
  using Pipeline::Pipeline;
};
class TurnAround : public Pipeline<names::TurnAround> {
  using Pipeline::Pipeline;
};
class Util_FixComponentsNames : public Catalog<names::Util_FixComponentsNames>,
                                public instance::singleton_rough<Util_FixComponentsNames> {
  using Catalog::Catalog;
};

namespace {
About g_about("401BFA06-BB25-4289-8960-5F4F455EEEAE");
AddComponent g_addComponent("CF085C93-D767-4B7A-9F4E-264163B867F0");
Avoidance g_avoidance("42795CEE-2509-4437-AA42-92E7616E0019");
CC_CreateDressedItem g_createDressedItem("AE45742E-B92D-476F-AF04-D2775C88EB16");
CC_CreateItem g_createItem("089851D5-EBA9-4C24-B805-A0F2EEB707FD");
CC_DeleteItem g_deleteItem("977345CA-A0B8-4E24-9843-7F0089775727");
CC_ExportMissingShapes g_exportMissingShapes("F813E668-0B0F-4FEE-B7C0-F3DC7A7B80A6");
CC_RenameItem g_renameItem("AF1FAB67-E183-4E19-834A-3CC3797F4350");
CC_Save g_save("1BEAA21B-20D2-4A0D-AF9D-D06D879B96D9");
CC_SetStereotypes g_setStereotypes("F78CFB66-DD52-4CE8-A55B-757D3710B4BB");
ChangeElbows g_changeElbows("C03C27AE-7F6F-4C5A-959E-76369E9E2D93");
Connect g_connect("BE10F18D-C96C-421C-9227-F9D5695FF054");
Cut g_cut("400F7AD3-38AF-43E9-B5FA-36E95AFF8E01");
Disconnect g_disconnect("57C88E77-FD71-4791-9C28-00BC416FF7B6");
DrawAxes g_drawAxes("203AE712-73DB-4633-BA5A-790EA1AC0371");
ExplodeDressedComponent g_explodeDressedComponent("792AFFAD-EC8C-4BFE-8EB0-49FA24335301");
Replace g_replace("A86119F5-DBF9-4211-99F3-8226523AAA95");
ReplaceDiameters g_replaceDiameters("FFFD85FB-6376-43E6-A995-C8ED6F3C9332");
Rotate g_rotate("A7553A5B-B07B-4488-A01C-4381E07735A2");
SelectFreeEnds g_selectFreeEnds("1C3DE998-056B-4525-8A23-064399A080D7");
SelectWholePipeline g_selectWholePipeline("86CBE025-D83D-4F21-BA06-536C7E0D32F8");
Slide g_slide("B96C5D5D-F856-442D-8E49-01BD3B0E799F");
TurnAround g_turnAround("29F04741-77B0-4070-A542-60B2717F61DE");
Util_FixComponentsNames g_fixComponentsNames("59CEBFF7-A82B-4A56-83D0-6F12F042A0B4");
}  // namespace

tw::ScriptCommand* fixComponentsNamesCommand() { return &g_fixComponentsNames; }

}  // namespace commands
