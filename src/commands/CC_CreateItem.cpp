// TW_CC_CreateItem: modelled geometry becomes a new catalog component. The designer names its
// family, chooses the objects of its shape and gives its connection circles: picked one by one
// when run interactively, found from points, axis lines and solids when scripted. The circles
// are made regular, the component is filed in the catalog frame (the first circle's centre at
// the origin), its stereotypes are offered, its shape exported and the catalog saved; the
// chosen geometry is then replaced by an instance of the component where it stood.
#include "CatalogItemCreator.h"
#include "Circle.h"
#include "CircleDetection.h"
#include "CircleRegularisation.h"
#include "NdOption.h"
#include "SaveCatalog.h"
#include "ScriptCommand.h"
#include "blocksCleanup.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/Model.h"
#include "component/io/Transaction.h"
#include "gui/ListDialog.h"
#include "hostkit/App.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "nominalSize/Circle.h"
#include "on/Uuid.h"
#include "pick/DisplayPipeline.h"
#include "pick/PointPicker.h"
#include "pipe/Class.h"

#include <platform/host/selection_color.h>
#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include <list>
#include <string>

namespace commands {

// Interactive and scripted runs share one path in createCatalogItem and differ only in where the
// circles come from. The class adds no data members of its own: what a run works on is held in
// locals and passed by reference.
class CC_CreateItem : public tw::CatalogItemCreator, public tw::ScriptCommand {
 public:
  // Reverses the circle nearest to each picked point; draws every circle with its direction.
  class CircleDirectionChecker : public pick::PointPicker {
   public:
    // The checker edits the caller's list in place, so the list must outlive it and must not lose
    // elements while a pick is under way.
    CircleDirectionChecker(hostkit::Doc& p_doc, std::list<nominalSize::Circle>& p_circles)
        : pick::PointPicker(p_doc), a_circles(p_circles) {
      getter().AcceptNothing(true);  // Enter ends the review
    }
    void drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;
    bool onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const& p_plane,
                     pf::WindowPoint const* p_windowPoint) override;
    bool onAbscissa() override { return true; }
    bool onNumber() override { return true; }
    bool onOption() override { return true; }
    bool onPoint() override;

   private:
    std::list<nominalSize::Circle>& a_circles;  // not owned
    // Points into a_circles, which works because std::list elements keep their address. Null until
    // the first mouse move, and null again if the list is empty.
    nominalSize::Circle* a_hovered = nullptr;
  };

  CC_CreateItem()
      : tw::ScriptCommand("089851D5-EBA9-4C24-B805-A0F2EEB707FD", names::CC_CreateItem) {}
  ~CC_CreateItem() override = default;

 private:
  void run(bool p_scripted) override;
  // Collects name, objects and circles first, then files and saves the component, and only then
  // deletes the original geometry, so a failure before the save leaves the chosen objects in
  // place.
  void createCatalogItem(bool p_scripted, hostkit::Doc& p_doc);
};

namespace {

using CircleList = std::list<nominalSize::Circle>;

void select(CRhinoObject const* p_object) {
  int const l_status = p_object->Select(true, true, true, false);
  // Rhino's Select returns 0 when the object did not end up selected. Deletion later works from
  // the selection, so an object missed here would be left behind.
  TW_ASSERT(l_status != 0);
}

// Replaces p_nd by the first chosen key. An empty choice keeps the value proposed, while Cancel
// ends the command with status 1.
void chooseAlternativeNd(nominalSize::Key& p_nd) {
  tw::NdOption::Domain const l_keys = nominalSize::Key::Keys();
  try {
    std::list<tw::NdOption::Domain::const_iterator> const l_chosen =
        tw::chooseNdInList(l_keys, L"Choose alternative ND", p_nd);
    if (!l_chosen.empty()) p_nd = *l_chosen.front();
  } catch (gui::ListDialog::Cancel const&) {
    throw hostkit::CommandException(1);
  }
}

// Yes keeps p_nd, No opens the list of keys, and Cancel or any other answer ends the command with
// status 1.
void confirmNd(nominalSize::Key& p_nd) {
  std::wstring const l_text = L"Is '" + p_nd.toWString() + L"' the correct value ?";
  switch (RhinoMessageBox(l_text.c_str(), L"ND value", MB_YESNOCANCEL)) {
    case IDYES:
      return;
    case IDNO:
      chooseAlternativeNd(p_nd);
      return;
    default:
      throw hostkit::CommandException(1);
  }
}

// Repeats pick, size lookup and confirmation until pickCircle throws status 2, which ends the
// picking. The other statuses are rethrown, including the 1 thrown by confirmNd, so cancelling the
// size question abandons the whole command and not just that circle.
void pickConnectionCircles(CircleList& p_circles, hostkit::Doc& p_doc,
                           std::list<CRhinoObject const*>& p_curves) {
  for (;;) {
    // Numbered from the circles already accepted: with two in the list the prompt reads "Select
    // circle 3".
    std::wstring const l_prompt = L"Select circle " + std::to_wstring(p_circles.size() + 1);
    try {
      ON_Circle l_circle;
      CRhinoObject const* l_curve = nullptr;
      tw::pickCircle(p_doc, l_prompt.c_str(), l_circle, false, &l_curve);
      // The key is looked up by radius, not diameter, after scaling from model units by the length
      // unit.
      nominalSize::Key l_nd =
          nominalSize::Key::FindClosest(l_circle.Radius() * actualOptions::Units::Get_LengthUnit());
      confirmNd(l_nd);
      p_circles.emplace_back(l_circle.plane, l_nd);
      p_curves.push_back(l_curve);
    } catch (hostkit::CommandException const& l_end) {
      if (l_end.status != 2) throw;
      // Status 2 is accepted only once a circle exists, because createCatalogItem later takes the
      // first circle's centre as the catalog origin. With none, the alert shows and the same
      // prompt returns.
      if (!p_circles.empty()) break;
      hostkit::alert(L"A catalog item needs at least one connection circle.");
    }
  }
  // Done once the set is complete. The result is a proposal that CircleDirectionChecker then lets
  // the user correct.
  tw::orientCirclesOutward(p_circles);
}

// The objects of the future component, those already selected taken as they are.
std::list<CRhinoObject const*> chooseObjects() {
  CRhinoGetObject l_get;
  l_get.SetCommandPrompt(L"Select future component");
  // Lets a scripted run pass through here without a pick: createCatalogItem has already selected
  // the detected solids.
  l_get.EnablePreSelect(true, true);
  if (l_get.GetObjects(1, 0) != CRhinoGet::object) throw hostkit::CommandException(1);
  std::list<CRhinoObject const*> l_objects;
  for (int i = 0; i < l_get.ObjectCount(); ++i) l_objects.push_back(l_get.Object(i).Object());
  return l_objects;
}

CC_CreateItem g_createItem;

}  // namespace

void CC_CreateItem::CircleDirectionChecker::drawDynamic(pick::DisplayPipeline& p_pipeline,
                                                        ON_3dPoint const&) {
  CRhinoAppSettings const& l_settings = RhinoApp().AppSettings();
  for (nominalSize::Circle const& l_circle : a_circles) {
    // The hovered circle is recognised by address, not by value, so two equal circles are never
    // highlighted together.
    ON_Color const l_color =
        &l_circle == a_hovered ? RhinoSelectedObjectColor() : l_settings.TrackingColor();
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, l_color, 5);
    p_pipeline.viewport().DrawLine(l_circle.center(), l_circle.center() + l_circle.normal() * 20);
    p_pipeline.viewport().DrawCircle(l_circle.onCircle());
  }
}

bool CC_CreateItem::CircleDirectionChecker::onMouseMove(ON_3dPoint const& p_point,
                                                        ON_3dmConstructionPlane const&,
                                                        pf::WindowPoint const*) {
  a_hovered = nullptr;
  double l_nearest = 0;
  for (nominalSize::Circle& l_circle : a_circles) {
    double const l_distance = l_circle.distanceTo(p_point);
    // The first circle is taken through the null test, so the starting 0 in l_nearest is never
    // compared. With distances 5, 3 and 4 the choice goes to 5, then 3, and stays there; on a tie
    // the earlier circle wins.
    if (!a_hovered || l_distance < l_nearest) {
      a_hovered = &l_circle;
      l_nearest = l_distance;
    }
  }
  return true;
}

bool CC_CreateItem::CircleDirectionChecker::onPoint() {
  // Uses the circle found by the last onMouseMove, not the picked point itself, so the circle
  // reversed is the one drawn highlighted.
  if (a_hovered) a_hovered->reverse();
  return true;
}

void CC_CreateItem::run(bool p_scripted) {
  hostkit::Doc& l_doc = get_doc();
  tw::blocksCleanup(l_doc);
  if (!p_scripted) tw::component::Catalog::AlertIfInactive();
  createCatalogItem(p_scripted, l_doc);
}

void CC_CreateItem::createCatalogItem(bool p_scripted, hostkit::Doc& p_doc) {
  std::wstring l_name;
  askName(l_name, p_scripted);
  std::list<tw::DetectedPlane> l_planes;
  if (p_scripted) {
    std::list<CRhinoObject*> l_solids;
    // Runs before any selection, since its solids become the preselection for chooseObjects and
    // its planes become the circles further down.
    tw::detectConnectionPlanes(l_planes, l_solids, p_doc);
    // Clears what was selected before, so that only the detected solids are offered to
    // chooseObjects.
    p_doc.unselectAll();
    for (CRhinoObject const* l_solid : l_solids) select(l_solid);
  }
  std::list<CRhinoObject const*> const l_objects = chooseObjects();
  CircleList l_circles;
  std::list<CRhinoObject const*> l_circleCurves;
  if (!p_scripted) {
    pickConnectionCircles(l_circles, p_doc, l_circleCurves);
    CircleDirectionChecker l_review(p_doc, l_circles);
    l_review.setPrompt(L"Pick circle whose orientation is wrong (must be outward)");
    l_review.pick();
  } else {
    try {
      l_circles = tw::circlesFromDetection(l_planes);
    } catch (pipingStandard::pipe::Class::NotFound const&) {
      static hostkit::HidableAlert s_alert(
          L"Automatic circle detection failed : matching DN not found");
      s_alert.show();
      // No component has been created yet at this point; status 3 then ends the command.
      hostkit::App().discardChanges();
      throw hostkit::CommandException(3);
    }
  }
  TW_ASSERT(!l_objects.empty());
  // Must precede the translation below, which is computed from the first circle's centre as it
  // stands after this call.
  tw::regularizeCircles(l_circles);

  ON_Xform l_toCatalog;
  // Moves the first centre to the origin: a centre at (100, 50, 0) gives a shift of (-100, -50,
  // 0). The inverse of this transform later puts the instance back at (100, 50, 0).
  l_toCatalog.Translation(ON_3dPoint(0, 0, 0) - l_circles.front().center());
  p_doc.unselectAll();
  duplicateObjects(l_objects, l_toCatalog, p_doc);
  // The circles take the same shift as the geometry, so both are in catalog coordinates from here
  // on. l_objects still refers to the originals where they stood.
  for (nominalSize::Circle& l_circle : l_circles) l_circle.transform(l_toCatalog);

  CatalogRollback l_rollback(l_name);
  // Destroyed first: its files undone before the rollback takes the components out.
  tw::component::io::Transaction l_transaction;
  ::component::Family* const l_family = ::component::Family::Get_Instance(l_name);
  ::component::Component* l_component = nullptr;
  // If the constructor throws, filed() has not been called, so the rollback knows the family name
  // but no component.
  try {
    l_component =
        new ::component::Component(l_family, l_circles, p_doc.modelUnits(), on::Uuid::Create());
  } catch (::component::ComponentAlreadyExisting const&) {
    RhinoMessageBox(L"Component already defined in catalog", L"", MB_OK);
    throw hostkit::CommandException(3);
  }
  l_rollback.filed(l_component);
  offerExtends(*l_component);
  tw::component::Model::Export(*l_component, p_doc, true);
  // Throws when the commit fails, which skips done() and the deletion below.
  saveCatalogOrFail(l_transaction);
  // Reached only after a successful save; from here on the catalog entry stays, whatever happens
  // to the document.
  l_rollback.done();

  for (CRhinoObject const* l_object : l_objects) select(l_object);
  // Empty in a scripted run, where circles come from detection and no curve was picked.
  for (CRhinoObject const* l_curve : l_circleCurves) select(l_curve);
  hostkit::ScriptCommand::Run_delete();
  tw::component::Model::Import(*l_component, p_doc);
  // The inverse transform carries the instance from the catalog origin back to the place of the
  // original geometry, on the layer of the first chosen object.
  tw::component::Model::AddInstance(*l_component, p_doc, l_toCatalog.Inverse(), true,
                                    l_objects.front()->Attributes().m_layer_index);
  p_doc.redraw();
}

}  // namespace commands
