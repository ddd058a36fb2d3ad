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
class Avoidance : public Pipeline<names::Avoidance> {
  using Pipeline::Pipeline;
};
class CC_CreateDressedItem : public Catalog<names::CC_CreateDressedItem> {
  using Catalog::Catalog;
};
class ChangeElbows : public Pipeline<names::ChangeElbows> {
  using Pipeline::Pipeline;
};
class Connect : public Pipeline<names::Connect> {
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

namespace {
About g_about("401BFA06-BB25-4289-8960-5F4F455EEEAE");
Avoidance g_avoidance("42795CEE-2509-4437-AA42-92E7616E0019");
CC_CreateDressedItem g_createDressedItem("AE45742E-B92D-476F-AF04-D2775C88EB16");
ChangeElbows g_changeElbows("C03C27AE-7F6F-4C5A-959E-76369E9E2D93");
Connect g_connect("BE10F18D-C96C-421C-9227-F9D5695FF054");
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
}  // namespace

}  // namespace commands
