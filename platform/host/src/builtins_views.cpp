// Built-in commands on views and on the selection's place in them:
//   -_Layout "NAME"                 a new 297 x 210 mm page NAME, its details from a `layout
//                                   detail x0,y0 x1,y1 ...` answer (none without one), active
//   -_ImportLayout                  the first page of the model file answered (`file "PATH"`),
//                                   with its details, appended and active; none fails
//   -_LayoutProperties _Title "NAME" _Enter   renames the active page; fails on "Top"
//   -_Zoom _Selected                the active detail viewport fits the selection's box with a
//                                   10% margin; fails on a viewport of no detail
//   -_Align _Concentric POINT       moves each selected object so its centre (circle or arc
//                                   centre, else box centre) is on POINT
//   -_Group                         puts the selection in a new group
#include "builtin_command.h"
#include "host_state.h"

#include <platform/host/app.h>
#include <platform/host/get.h>
#include <platform/host/view.h>
#include <platform/host/viewport.h>
#include <platform/on/string.h>
#include <platform/ui/file_dialog.h>
#include <platform/ui/modal.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace pf {

namespace {

void noteHere(const std::string& p_text) { HostState::get().note(p_text); }

// The page view that is the active view, or null.
CRhinoPageView* activePage() { return dynamic_cast<CRhinoPageView*>(RhinoApp().ActiveView()); }

// Reads the one option the command takes; success when it was given.
CRhinoCommand::result takeOption(const wchar_t* p_prompt, const wchar_t* p_option) {
  CRhinoGetOption l_get;
  l_get.SetCommandPrompt(p_prompt);
  l_get.AddCommandOption(CRhinoCommandOptionName(p_option));
  const CRhinoGet::result l_result = l_get.GetOption();
  if (l_result == CRhinoGet::option) return CRhinoCommand::success;
  // Enter is passed on as nothing; whatever else ends the getter counts as cancel.
  return l_result == CRhinoGet::nothing ? CRhinoCommand::nothing : CRhinoCommand::cancel;
}

// "x,y" in page millimetres.
bool parseCorner(const std::wstring& p_word, ON_2dPoint& p_corner) {
  // wcstod leaves l_end at the first character it did not read, and at the start when it found no
  // number. For "10,20" the first call stops at the comma and the second at the terminator;
  // "10,20mm" is refused because text is left over.
  const wchar_t* l_text = p_word.c_str();
  wchar_t* l_end = nullptr;
  p_corner.x = std::wcstod(l_text, &l_end);
  if (l_end == l_text || *l_end != L',') return false;
  l_text = l_end + 1;
  p_corner.y = std::wcstod(l_text, &l_end);
  // The finite tests are needed because wcstod also accepts words such as "inf" and "nan".
  return l_end != l_text && *l_end == 0 && std::isfinite(p_corner.x) && std::isfinite(p_corner.y);
}

// The details of a `layout detail ...` answer, added to the page; without an answer, none.
bool addAnsweredDetails(CRhinoPageView& p_page) {
  Session* l_session = HostState::get().session;
  // True means that the page may be kept, so having no session or no answer is a success with no
  // details added.
  if (!l_session) return true;
  std::optional<Answer> l_answer = l_session->takeAnswer("layout");
  // If no answer is waiting, the pending directives are run, as they may supply one, and the
  // answer is looked for once more.
  if (!l_answer && ui::runDirectives()) l_answer = l_session->takeAnswer("layout");
  if (!l_answer) return true;
  const std::vector<std::wstring>& l_words = l_answer->words;
  // Word 0 is skipped, and the corners follow in pairs. With five words, the first round takes
  // words 1 and 2 and the second takes words 3 and 4, which makes two details.
  for (std::size_t l_i = 1; l_i + 1 < l_words.size(); l_i += 2) {
    ON_2dPoint l_corner0, l_corner1;
    // The tests run left to right, so AddDetailView sees only corners that were parsed, and its
    // own refusal is reported in the same way.
    if (!parseCorner(l_words[l_i], l_corner0) || !parseCorner(l_words[l_i + 1], l_corner1) ||
        !p_page.AddDetailView(l_corner0, l_corner1)) {
      noteHere("Layout: the detail " + wideToUtf8(l_words[l_i]) + " " +
               wideToUtf8(l_words[l_i + 1]) + " of the answer (" + l_answer->where +
               ") is no rectangle of the page");
      // Details added in earlier rounds are still on the page here; the caller deals with them by
      // closing the page.
      return false;
    }
  }
  return true;
}

class LayoutCommand : public BuiltIn {
 public:
  LayoutCommand() : BuiltIn(L"Layout", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0060", false) {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(L"Layout name");
    if (l_get.GetString() != CRhinoGet::string) return cancel;
    const wchar_t* l_name = l_get.String();
    if (!l_name || !*l_name) {
      noteHere("Layout needs a name");
      return failure;
    }
    CRhinoDoc& l_doc = *p_context.Document();
    CRhinoPageView* l_page = CRhinoPageView::CreatePageView(l_doc, l_name);
    if (!l_page) return failure;
    if (!addAnsweredDetails(*l_page)) {
      // The page already belongs to the document at this point. Closing it keeps a failed command
      // from leaving a page with only part of its details.
      l_doc.CloseRhinoView(l_page);
      return failure;
    }
    // The new page becomes active only after its details are in place, so a failure above leaves
    // the active view alone.
    RhinoApp().SetActiveView(l_page);
    return success;
  }
};

// Reads the whole model file but takes over just its first page; nothing else in the image is
// added to the document.
class ImportLayoutCommand : public BuiltIn {
 public:
  ImportLayoutCommand() : BuiltIn(L"ImportLayout", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C00B1", false) {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoUiFileDialog l_dialog(TRUE, L"3dm", nullptr, OFN_FILEMUSTEXIST,
                                L"Model files (*.3dm)|*.3dm");
    if (l_dialog.DoModal() != IDOK) return cancel;
    const std::string l_path = wideToUtf8(l_dialog.GetPathName().Std());
    std::optional<ModelImage> l_image = readModel(l_path);
    // No note is needed here because readModel has already reported why the file was refused.
    if (!l_image) return failure;
    // This test must come before front(), which is undefined on an empty list.
    if (l_image->pages.empty()) {
      noteHere("ImportLayout: " + l_path + " holds no layout");
      return failure;
    }
    CRhinoPageView* l_page = addPage(*p_context.Document(), l_image->pages.front());
    if (!l_page) return failure;
    RhinoApp().SetActiveView(l_page);
    return success;
  }
};

class LayoutPropertiesCommand : public BuiltIn {
 public:
  LayoutPropertiesCommand()
      : BuiltIn(L"LayoutProperties", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C00B2", false) {}
  result RunCommand(const CRhinoCommandContext&) override {
    CRhinoPageView* l_page = activePage();
    if (!l_page) {
      noteHere("LayoutProperties: the active view is no layout");
      return failure;
    }
    // Each Title option asks for a name and applies it at once, then the options are offered again
    // until Enter. A cancel in a later round does not take back a title already set.
    for (;;) {
      CRhinoGetOption l_get;
      l_get.SetCommandPrompt(L"Layout properties");
      l_get.AcceptNothing(true);
      l_get.AddCommandOption(CRhinoCommandOptionName(L"Title"));
      const CRhinoGet::result l_result = l_get.GetOption();
      if (l_result == CRhinoGet::nothing) return success;
      if (l_result != CRhinoGet::option) return cancel;
      CRhinoGetString l_title;
      l_title.SetCommandPrompt(L"Layout title");
      if (l_title.GetString() != CRhinoGet::string) return cancel;
      if (!l_page->SetPageName(l_title.String())) {
        noteHere("LayoutProperties: a layout needs a title");
        return failure;
      }
    }
  }
};

// Fits the selection by measuring its box along the camera's axes and choosing the scale from the
// size of the detail on the page.
class ZoomCommand : public BuiltIn {
 public:
  ZoomCommand() : BuiltIn(L"Zoom", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C00B3", false) {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    const result l_option = takeOption(L"Zoom option", L"Selected");
    if (l_option != success) return l_option;
    CRhinoViewport& l_viewport = currentViewport();
    // The scale is worked out from the detail's rectangle on the page, so a viewport without a
    // detail gives nothing to fit to.
    if (!l_viewport.Detail()) {
      noteHere("Zoom: only the viewport of a detail view zooms");
      return failure;
    }
    ON_BoundingBox l_box;
    for (CRhinoObject* l_object : p_context.Document()->SelectedObjects())
      l_box.Union(l_object->BoundingBox());
    // With nothing selected, no box has been joined in and the union is still invalid, so this
    // test covers the empty selection too.
    if (!l_box.IsValid()) {
      noteHere("Zoom: nothing with a box is selected");
      return failure;
    }
    // The target and scale are changed on a copy and handed back by SetVP at the end, so an early
    // return leaves the viewport as it was.
    ON_Viewport l_vp = l_viewport.VP();
    ON_3dVector l_x, l_y, l_z;
    if (!l_vp.GetCameraFrame(l_x, l_y, l_z)) return failure;
    const ON_3dPoint l_centre = l_box.Center();
    ON_3dPoint l_corners[8];
    l_box.GetCorners(l_corners);
    double l_width = 0.0;
    double l_height = 0.0;
    // The corners lie evenly about the centre, so twice the largest distance along a camera axis
    // is the extent seen on that axis. A 40 x 30 box viewed from above with the camera turned 45
    // degrees is about 49.5 wide: 2 * (20 + 15) * 0.7071.
    for (const ON_3dPoint& l_corner : l_corners) {
      l_width = std::max(l_width, 2.0 * std::fabs(ON_DotProduct(l_x, l_corner - l_centre)));
      l_height = std::max(l_height, 2.0 * std::fabs(ON_DotProduct(l_y, l_corner - l_centre)));
    }
    const CRhinoDetailViewObject& l_detail = *l_viewport.Detail();
    const double l_pageWidth = l_detail.Corner1().x - l_detail.Corner0().x;
    const double l_pageHeight = l_detail.Corner1().y - l_detail.Corner0().y;
    // Zero stands for no scale yet. A direction without extent is passed over, which also avoids
    // dividing by zero.
    double l_scale = 0.0;
    if (l_width > 0.0) l_scale = l_pageWidth / (1.1 * l_width);
    if (l_height > 0.0) {
      const double l_fit = l_pageHeight / (1.1 * l_height);
      // The smaller scale wins so that both directions fit. A 110 x 66 detail and a 50 x 60
      // selection give 110 / 55 = 2 and 66 / 66 = 1, so the scale is 1.
      l_scale = l_scale > 0.0 ? std::min(l_scale, l_fit) : l_fit;
    }
    l_vp.SetTarget(l_centre);
    // A selection that is a single point has no extent to fit; the view is then centred on it and
    // keeps its scale.
    if (l_scale > 0.0) l_vp.SetScale(l_scale);
    return l_viewport.SetVP(l_vp, true) ? success : failure;
  }
};

// The point an object is centred on: a circle's or an arc's centre, else its box's centre.
ON_3dPoint centreOf(const CRhinoObject& p_object) {
  // An arc's box centre is not the arc's centre: for the upper half of a circle of radius 10 about
  // the origin, the box centre is at (0, 5) but the arc is centred on (0, 0).
  if (const auto* l_arc = ON_ArcCurve::Cast(p_object.Geometry())) return l_arc->m_arc.Center();
  return p_object.BoundingBox().Center();
}

class AlignCommand : public BuiltIn {
 public:
  AlignCommand() : BuiltIn(L"Align", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C00B4") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    if (l_doc.SelectedObjects().empty()) return nothing;
    const result l_option = takeOption(L"Alignment", L"Concentric");
    if (l_option != success) return l_option;
    CRhinoGetPoint l_get;
    l_get.SetCommandPrompt(L"Centre point");
    const CRhinoGet::result l_got = l_get.GetPoint();
    if (l_got != CRhinoGet::point) return l_got == CRhinoGet::nothing ? nothing : cancel;
    const ON_3dPoint l_to = l_get.Point();
    bool l_all = true;
    for (CRhinoObject* l_object : l_doc.SelectedObjects()) {
      ON_Xform l_move;
      // Each object gets its own move, so all the centres end on the same point. With the target
      // at (10, 0, 0), an object centred on (4, 1, 0) moves by (6, -1, 0).
      l_move.Translation(l_to - centreOf(*l_object));
      // The selection is set on the object that TransformObject returns, not on the pointer passed
      // in.
      CRhinoObject* l_moved = l_doc.TransformObject(l_object, l_move, true);
      if (l_moved)
        l_moved->Select(true, true, true, true);
      else
        l_all = false;
    }
    // A failed move does not stop the loop; the rollback comes once, after every object has been
    // tried.
    if (!l_all) rollBack(l_doc);
    return l_all ? success : failure;
  }
};

class GroupCommand : public BuiltIn {
 public:
  GroupCommand() : BuiltIn(L"Group", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C00B5") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    const std::vector<CRhinoObject*> l_selected = l_doc.SelectedObjects();
    if (l_selected.empty()) return nothing;
    // A new group: one past every group an object of the document has ever been in.
    int l_group = 0;
    // Walks the slots and passes over those without an object. If the highest group number found
    // is 4, the new group is 5; if there are no groups, it is 0.
    for (int l_slot = 0; l_slot < l_doc.SlotCount(); ++l_slot)
      if (const CRhinoObject* l_object = l_doc.SlotObject(l_slot)) {
        const ON_3dmObjectAttributes& l_attributes = l_object->Attributes();
        for (int l_i = 0; l_i < l_attributes.GroupCount(); ++l_i)
          l_group = std::max(l_group, l_attributes.GroupList()[l_i] + 1);
      }
    for (CRhinoObject* l_object : l_selected) {
      // Works on a copy of the attributes and adds the group to it, so the object's other settings
      // go back unchanged.
      ON_3dmObjectAttributes l_attributes = l_object->Attributes();
      l_attributes.AddToGroup(l_group);
      if (!l_doc.ModifyObjectAttributes(l_object, l_attributes)) {
        // One refusal undoes the command as a whole, so the group is not left holding part of the
        // selection.
        rollBack(l_doc);
        return failure;
      }
    }
    return success;
  }
};

// Built during static initialisation, like the other built-in commands; the constructors hand the
// names and ids to BuiltIn.
LayoutCommand g_layout;
ImportLayoutCommand g_importLayout;
LayoutPropertiesCommand g_layoutProperties;
ZoomCommand g_zoom;
AlignCommand g_align;
GroupCommand g_group;

}  // namespace

}  // namespace pf
