/*
 * Draws the isometric sheet of a picked pipeline. A run asks for a section and a version, makes
 * the matching layer below "ISO", puts construction points, axes and rectangles there, gets a
 * layout page, then projects each object through every detail view to place numbered bubbles and
 * the coordinates of open ends. The order matters: axes are read while the pipeline is still
 * selected, and the page transforms are taken once the details have been zoomed. The option
 * choices live in the command object and last from one run to the next. The three label templates
 * are shared by all runs, and the formats built from them must be refreshed whenever they change.
 */
#include "commands/Iso3D.h"

#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <boost/algorithm/string/split.hpp>
#include <boost/optional.hpp>

#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "Selection.h"
#include "UserData.h"
#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/ObjectsSorter.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/ElbowComponent.h"
#include "component/TappingComponent.h"
#include "hostkit/App.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "hostkit/ProfileContext.h"
#include "hostkit/alert.h"

namespace commands {

// One template per world axis; the first "%" marks where the coordinate goes. After a change here
// the labels keep the former text until updateLabelFormats runs.
std::wstring Iso3D::a_LabelTemplates[3] = {L"X % /CO", L"Y % /Axe", L"Z % /OH"};
wchar_t const* const Iso3D::a_SettingNames[3] = {L"x format string", L"y format string",
                                                 L"z format string"};

namespace {

// The formats are built from the templates at the first call and then kept, so the returned table
// is shared and writable. Callers that feed a value into a format must do it on a copy.
boost::wformat* g_formats() {
  static boost::wformat s_formats[3] = {
      boost::wformat(labelTemplateToFormat(Iso3D::a_LabelTemplates[0])),
      boost::wformat(labelTemplateToFormat(Iso3D::a_LabelTemplates[1])),
      boost::wformat(labelTemplateToFormat(Iso3D::a_LabelTemplates[2]))};
  return s_formats;
}

}  // namespace

// The result holds exactly one placeholder, so feeding one coordinate suits any template: "X %
// /CO" becomes "X %1% /CO", and a template without a percent sign, such as "X=", becomes "X=%1%".
std::wstring labelTemplateToFormat(std::wstring const& p_template) {
  std::size_t const l_first = p_template.find(L'%');
  if (l_first == std::wstring::npos) return p_template + L"%1%";
  std::wstring l_format = p_template.substr(0, l_first) + L"%1%";
  // Later percent signs are dropped, because boost::format would read them as further directives:
  // "% (5%)" gives "%1% (5)".
  for (std::size_t l_i = l_first + 1; l_i < p_template.size(); ++l_i)
    if (p_template[l_i] != L'%') l_format += p_template[l_i];
  return l_format;
}

// Builds the format table while the command object is constructed, so the templates must be
// initialized before it.
Iso3D::Iso3D() : tw::ScriptCommand("BE6FE501-6BD3-48D6-9F93-71D8EB695EAA", names::Iso3D) {
  g_formats();
}

// The axis is 0, 1 or 2 and is not checked here.
boost::wformat const& Iso3D::labelFormat(int p_axis) { return g_formats()[p_axis]; }

// Replaces all three formats in place, so a reference obtained from labelFormat sees the new text.
void Iso3D::updateLabelFormats() {
  for (int l_axis = 0; l_axis < 3; ++l_axis)
    g_formats()[l_axis] = boost::wformat(labelTemplateToFormat(a_LabelTemplates[l_axis]));
}

namespace {

// A section and a version; the version before "A" ("@") stands for "none yet".
typedef std::pair<unsigned short, wchar_t> SectionVersion;

// Being one below "A", it sorts before every letter and adding one to it gives the first version.
constexpr wchar_t c_noVersion = L'A' - 1;

// A section number typed or read from a layer name: decimal digits up to 65535.
unsigned short toSection(std::wstring const& p_text) {
  // Testing each character refuses the signs and spaces that stoul would accept, and the limit of
  // five digits keeps the conversion itself from overflowing. Empty text is refused as well.
  bool l_ok = !p_text.empty() && p_text.size() <= 5 &&
              std::all_of(p_text.begin(), p_text.end(),
                          [](wchar_t p_c) { return p_c >= L'0' && p_c <= L'9'; });
  // Five digits can still exceed the type: "99999" converts without trouble and is then refused by
  // the range test, while "007" gives 7.
  unsigned long l_value = l_ok ? std::stoul(p_text) : 0;
  if (!l_ok || l_value > 65535)
    throw std::invalid_argument("\"" + std::string(p_text.begin(), p_text.end()) +
                                "\" is not a section number (a number from 0 to 65535).");
  return static_cast<unsigned short>(l_value);
}

// Pads to at least three digits and never cuts: 7 gives "007" and 1234 stays "1234". The text
// reads back through toSection as the same number.
std::wstring paddedSection(unsigned short p_section) {
  std::wstring l_text = std::to_wstring(p_section);
  if (l_text.size() < 3) l_text.insert(0, 3 - l_text.size(), L'0');
  return l_text;
}

// Works on a copy of the object's attributes so that everything but the layer is kept. The helpers
// here add their object to the document first and move it afterwards.
void moveToLayer(CRhinoObject* p_object, int p_layer) {
  ON_3dmObjectAttributes l_attributes = p_object->Attributes();
  l_attributes.m_layer_index = p_layer;
  bool const l_status = p_object->ModifyAttributes(l_attributes, true, false);
  TW_ASSERT(l_status);
}

void addPointOnLayer(hostkit::Doc& p_doc, ON_3dPoint const& p_point, int p_layer) {
  CRhinoObject* const l_obj = p_doc.addPoint(p_point);
  TW_ASSERT(l_obj);
  moveToLayer(l_obj, p_layer);
}

template <class Curve>
CRhinoObject* addCurveOnLayer(hostkit::Doc& p_doc, Curve const& p_curve, int p_layer) {
  CRhinoObject* const l_return = p_doc.addCurveObject(p_curve);
  TW_ASSERT(l_return);
  moveToLayer(l_return, p_layer);
  return l_return;
}

// An annotation text of height 2.5 on the plane through the point with the world X and Y axes.
CRhinoObject* addText(hostkit::Doc& p_doc, std::wstring const& p_text, ON_3dPoint const& p_at,
                      int p_layer) {
  ON_TextEntity2 l_entity;
  l_entity.m_plane = ON_Plane(p_at, ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0));
  l_entity.SetTextValue(p_text.c_str());
  l_entity.m_height = 2.5;
  auto* const l_text = new CRhinoText();
  l_text->SetTextEntity(l_entity);
  p_doc.add(l_text);
  moveToLayer(l_text, p_layer);
  return l_text;
}

// The identity of a circle orders the joined pairs: one point per joint.
bool firstOfJoint(tw::ConnectionCircle const* p_circle) {
  // Of two linked circles exactly one answers true, whichever is asked first, so a joint gets one
  // point when both its objects are visited. A free circle counts as first. std::less is used
  // because it orders unrelated pointers reliably.
  tw::ConnectionCircle const* const l_partner = p_circle->get_linkedCircle();
  return !l_partner || std::less<tw::ConnectionCircle const*>()(p_circle, l_partner);
}

bool owns(tw::ComponentUD const& p_component,
          ::extend::Stereotype<::component::Component> const& p) {
  ::component::Component const* const l_catalog = p_component.get_component();
  // A placed component may carry no catalog component; it then owns no stereotype.
  return l_catalog && l_catalog->owns_stereotype(&p);
}

// Marks each joint and free end once, and adds the vertex of elbows and the centre of tapping
// components. Objects without piping data are passed over. A component with both stereotypes gets
// the elbow's vertex alone.
void addReferencePoints(hostkit::Doc& p_doc, std::list<CRhinoObject const*> const& p_objects,
                        int p_layer) {
  for (CRhinoObject const* l_object : p_objects) {
    tw::PipingElementUD* const l_element = tw::PipingElementUD::Get(l_object);
    if (!l_element) continue;
    for (tw::ConnectionCircle* l_circle : l_element->get_ccs())
      if (firstOfJoint(l_circle)) addPointOnLayer(p_doc, l_circle->circle.center(), p_layer);
    if (tw::ElbowUD::Get(l_object)) addPointOnLayer(p_doc, l_element->vertexPoint(), p_layer);
    if (tw::ComponentUD const* const l_component = tw::ComponentUD::Get(l_object)) {
      if (owns(*l_component, tw::extend::ElbowComponent::Get()))
        addPointOnLayer(p_doc, l_element->vertexPoint(), p_layer);
      else if (owns(*l_component, tw::extend::TappingComponent::Get()))
        addPointOnLayer(p_doc, l_component->centerPoint(), p_layer);
    }
  }
}

// The closed rectangle from p_start to p_corner across coordinate p_k.
ON_Polyline rectangle(ON_3dPoint const& p_start, ON_3dPoint const& p_corner, int p_k) {
  // The two coordinates that vary are the ones other than p_k; as the indices add up to 3, the
  // second follows by subtraction. For p_k = 1 they are 0 and 2. Both given points must have the
  // same coordinate p_k, or the four corners do not lie in one plane.
  int const l_c1 = p_k == 0 ? 1 : 0;
  int const l_c2 = 3 - p_k - l_c1;
  ON_3dPoint l_second = p_start;
  l_second[l_c1] = p_corner[l_c1];
  ON_3dPoint l_fourth = p_start;
  l_fourth[l_c2] = p_corner[l_c2];
  ON_Polyline l_polyline;
  l_polyline.Append(p_start);
  l_polyline.Append(l_second);
  l_polyline.Append(p_corner);
  l_polyline.Append(l_fourth);
  l_polyline.Append(p_start);
  return l_polyline;
}

// Shows how an oblique axis lies in space by boxes drawn around it. The number of coordinates that
// do not change along the axis decides the case: none gives four rectangles, one gives a single
// rectangle with the axis as its diagonal, and an axis parallel to a world axis gets nothing. The
// curves are also appended to p_rectangles, which the run later selects for zooming.
void addRectangles(hostkit::Doc& p_doc, ON_Line const& p_axis, int p_layer,
                   std::list<CRhinoObject const*>& p_rectangles) {
  ON_3dPoint const& l_a = p_axis.from;
  ON_3dPoint const& l_b = p_axis.to;
  ON_3dVector const l_d = l_b - l_a;
  std::vector<int> l_zero;
  for (int l_i = 0; l_i < 3; ++l_i)
    if (std::fabs(l_d[l_i]) < actualOptions::Tolerance::Absolute()) l_zero.push_back(l_i);
  auto add = [&](ON_3dPoint const& p_start, ON_3dPoint const& p_corner, int p_k) {
    p_rectangles.push_back(addCurveOnLayer(p_doc, rectangle(p_start, p_corner, p_k), p_layer));
  };
  // Draws the four faces across x and y of the box that has the axis as its diagonal. For an axis
  // from (0,0,0) to (3,4,5), the pass for x draws one from (0,0,0) to (0,4,5) and one from (3,4,5)
  // to (3,0,0); the pass for y draws the faces at y = 0 and y = 4.
  if (l_zero.empty()) {
    for (int l_k = 0; l_k < 2; ++l_k) {
      ON_3dPoint l_toB = l_b;
      l_toB[l_k] = l_a[l_k];
      add(l_a, l_toB, l_k);
      ON_3dPoint l_toA = l_a;
      l_toA[l_k] = l_b[l_k];
      add(l_b, l_toA, l_k);
    }
  } else if (l_zero.size() == 1) {
    add(l_a, l_b, l_zero.front());
  }
}

// The section and version pairs of the "ISO" layer's sub-layers.
std::set<SectionVersion> sectionVersions(hostkit::Doc& p_doc, hostkit::Layer const& p_iso) {
  std::set<SectionVersion> l_pairs;
  for (hostkit::Layer const& l_layer : p_iso.subLayers(p_doc)) {
    std::wstring const l_name(l_layer.get_name().Array());
    std::vector<std::wstring> l_tokens;
    boost::algorithm::split(l_tokens, l_name, [](wchar_t p_c) { return p_c == L'_'; });
    // A name without a one-character second part keeps "no version": "012" gives (12, "@") and
    // "012_b" gives (12, "B"). The section still counts when the default section is chosen.
    SectionVersion l_pair(0, c_noVersion);
    // A sub-layer whose name does not start with a section number makes toSection throw, and the
    // exception leaves this function.
    if (!l_tokens.empty()) l_pair.first = toSection(l_tokens[0]);
    if (l_tokens.size() > 1 && l_tokens[1].size() == 1)
      l_pair.second = static_cast<wchar_t>(std::towupper(l_tokens[1][0]));
    // Names that differ only in padding or letter case, such as "12_a" and "012_A", fall together
    // in the set.
    l_pairs.insert(l_pair);
  }
  return l_pairs;
}

// The version after the greatest one of the section; 0 after "Z".
wchar_t nextVersion(std::set<SectionVersion> const& p_pairs, unsigned short p_section) {
  // Starting from "@" makes a section without versions begin at "A", and a character sorting below
  // it, such as a digit, has no effect. With "A" and "C" present the result is "D"; gaps are not
  // filled.
  wchar_t l_greatest = c_noVersion;
  for (SectionVersion const& l_pair : p_pairs)
    if (l_pair.first == p_section) l_greatest = std::max(l_greatest, l_pair.second);
  if (l_greatest >= L'Z') return 0;
  return static_cast<wchar_t>(l_greatest < c_noVersion ? L'A' : l_greatest + 1);
}

// Callers go on after their test as if the value were good, so this must leave by the exception
// and never return.
[[noreturn]] void refuse(std::wstring const& p_message) {
  hostkit::alert(p_message.c_str());
  throw hostkit::CommandException(CRhinoCommand::failure);
}

// The key that makes components share a label number: the catalog component and the values
// of the stored attributes (label_ISO left out) of every population holding the object.
struct LabelKey {
  ::component::Component const* a_component;
  // Keyed by attribute name, so an attribute without a value is absent, which differs from one
  // whose value is empty text.
  std::map<std::wstring, std::wstring> a_values;
  bool operator<(LabelKey const& p) const {
    // The catalog component is compared by address: two components share a number when they refer
    // to the same catalog object and their values are equal.
    if (a_component != p.a_component)
      return std::less<::component::Component const*>()(a_component, p.a_component);
    return a_values < p.a_values;
  }
};

// Gathers the values over all populations that contain the object; a name met in two of them keeps
// the value read last. label_ISO must stay out because the run writes it: otherwise numbers from
// an earlier run would split components that belong together.
LabelKey labelKey(CRhinoObject const* p_object, tw::ComponentUD const& p_component) {
  LabelKey l_key{p_component.get_component(), {}};
  for (auto const& l_entry : attribute::sdk::Population::Registry::Get_Instances()) {
    attribute::sdk::Population const* const l_population = &*l_entry.second;
    if (!l_population->contains<1>(p_object)) continue;
    for (auto const& l_attribute : l_population->get_attributes()) {
      if (l_attribute.first == L"label_ISO" ||
          !dynamic_cast<attribute::sdk::StoredAttribute const*>(l_attribute.second))
        continue;
      // An attribute with no value for this object is left out of the key instead of ending the
      // run.
      try {
        l_key.a_values[l_attribute.first] = l_attribute.second->valueString(p_object);
      } catch (attribute::sdk::NoValue const&) {
      }
    }
  }
  return l_key;
}

attribute::sdk::Attribute const& labelAttribute() {
  // Looked up at the first call and kept for later ones.
  static attribute::sdk::Attribute const* const s_attribute =
      tw::PipingElementUD::Get_Population()->get_attribute(L"label_ISO", false);
  return *s_attribute;
}

// The model-to-page transform of a detail: the page's screen-to-world after the detail's
// world-to-screen.
ON_Xform modelToPage(CRhinoPageView& p_page, CRhinoDetailViewObject& p_detail) {
  // The product applies its right-hand factor first: model to screen, then screen to page. It
  // describes the detail's camera and zoom as they are at the call, so it must be taken again if
  // either changes.
  ON_Xform l_pageFromScreen, l_screenFromModel;
  bool l_status = p_page.MainViewport().GetTransform(ON::screen_cs, ON::world_cs, l_pageFromScreen);
  TW_ASSERT(l_status);
  l_status = p_detail.Viewport().GetTransform(ON::world_cs, ON::screen_cs, l_screenFromModel);
  TW_ASSERT(l_status);
  return l_pageFromScreen * l_screenFromModel;
}

// p_script runs a host script, scripted and tolerant.
void addBubble(hostkit::Doc& p_doc, int p_number, ON_3dPoint p_at, int p_layer,
               std::function<void(std::wstring const&)> const& p_script) {
  // Clearing the selection first makes the two scripts act on the new text and circle alone.
  p_doc.unselectAll();
  // The point is a copy, so the bubble moves 10 page units above the object while the caller's
  // point stays.
  p_at.y += 10;
  CRhinoObject* const l_text = addText(p_doc, std::to_wstring(p_number), p_at, p_layer);
  CRhinoObject* const l_circle = addCurveOnLayer(p_doc, ON_Circle(p_at, 2.5), p_layer);
  l_text->Select(true);
  l_circle->Select(true);
  std::wostringstream l_script;
  l_script << L"Align _Concentric " << p_at.x << L"," << p_at.y << L"," << p_at.z;
  p_script(l_script.str());
  p_script(L"Group");
  p_doc.unselectAll();
}

void addCoordinateLabel(hostkit::Doc& p_doc, tw::ConnectionCircle const& p_circle,
                        ON_Xform const& p_transform, int p_layer) {
  ON_3dPoint const& l_m = p_circle.circle.center();
  // Transforming a vector leaves out the translation, which gives the direction of the open end on
  // the page. Made a unit vector, it sets the label 10 page units away whatever the scale of the
  // detail.
  ON_3dVector l_direction = p_transform * p_circle.circle.normal();
  l_direction.Unitize();
  ON_3dPoint const l_at = p_transform * l_m + 10.0 * l_direction;
  // The text shows the model coordinates; the page point serves for placing it alone.
  double const l_values[3] = {l_m.x, l_m.y, l_m.z};
  std::wstring l_text;
  for (int l_axis = 0; l_axis < 3; ++l_axis) {
    // Feeding a value changes a format object, so each label works on a copy of the shared one.
    boost::wformat l_format(Iso3D::labelFormat(l_axis));
    l_text += (l_axis ? L"\n" : L"") + (l_format % l_values[l_axis]).str();
  }
  addText(p_doc, l_text, l_at, p_layer);
}

// The layer names from below the piping root down to the layer, joined by "\".
std::wstring layoutName(hostkit::Layer const& p_layer, hostkit::Layer const& p_root) {
  // Climbs from the layer to its parents, putting each name in front. With "P1" directly below the
  // root, the layer "001_A" in its "ISO" layer gives "P1\ISO\001_A". The root's own name is left
  // out, and a layer without a parent ends the climb.
  std::wstring l_name;
  for (hostkit::Layer l_layer = p_layer; l_layer.index() != p_root.index();) {
    std::wstring const l_level(l_layer.get_name().Array());
    l_name = l_name.empty() ? l_level : l_level + L"\\" + l_name;
    if (!l_layer.has_parent()) break;
    l_layer = l_layer.get_parent();
  }
  return l_name;
}

// The result may be empty, which makeLayout uses to tell a page that still needs a detail.
std::vector<CRhinoDetailViewObject*> detailsOf(CRhinoPageView& p_page) {
  ON_SimpleArray<CRhinoDetailViewObject*> l_details;
  p_page.GetDetailViewObjects(l_details);
  return std::vector<CRhinoDetailViewObject*>(l_details.Array(),
                                              l_details.Array() + l_details.Count());
}

void addDetail(CRhinoPageView& p_page) {
  // Leaves a margin of 10 mm on each side: a page of 420 by 297 gets a detail from (10, 10) to
  // (410, 287).
  ON_3dmPageSettings const& l_size = p_page.MainViewport().PageSettings();
  CRhinoDetailViewObject* const l_detail = p_page.AddDetailView(
      ON_2dPoint(10, 10), ON_2dPoint(l_size.m_width_mm - 10, l_size.m_height_mm - 10));
  TW_ASSERT(l_detail);
}

}  // namespace

// Prompts until text or Enter comes; choosing an option records it and prompts again with a fresh
// getter. The choices made at the section prompt carry over to the version prompt, since the
// chosen flags are cleared at the start of a run and not here.
std::wstring Iso3D::ask(wchar_t const* p_prompt, std::wstring const& p_default) {
  for (;;) {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(p_prompt);
    l_get.SetDefaultString(p_default.c_str());
    l_get.AcceptNothing(true);
    l_get.ClearCommandOptions();
    // Option indices belong to one getter. Resetting them keeps an option that is not offered this
    // time from matching the index that comes back.
    a_upAxis.a_index = a_viewPoint.a_index = a_layout.a_index = -1;
    bool const l_import = a_layout.a_current == 2;
    for (ListOption* l_option : {&a_upAxis, &a_viewPoint, &a_layout}) {
      // The layout list stays on offer, while the up axis and viewpoint disappear once chosen.
      // They are also hidden for an imported layout, whose cameras makeLayout leaves alone.
      if (l_option != &a_layout && (l_option->a_chosen || l_import)) continue;
      std::vector<CRhinoCommandOptionValue> l_values;
      for (wchar_t const* l_value : l_option->a_values) l_values.emplace_back(l_value);
      l_option->a_index = l_get.AddCommandOptionList(CRhinoCommandOptionName(l_option->a_name),
                                                     l_values, l_option->a_current);
    }
    switch (l_get.GetString()) {
      case CRhinoGet::cancel:
        throw hostkit::CommandException(CRhinoCommand::cancel);
      case CRhinoGet::nothing:
        return p_default;
      case CRhinoGet::string:
        return l_get.String() ? std::wstring(l_get.String()) : std::wstring();
      case CRhinoGet::option: {
        CRhinoCommandOption const* const l_chosen = l_get.Option();
        TW_ASSERT(l_chosen);
        for (ListOption* l_option : {&a_upAxis, &a_viewPoint, &a_layout})
          if (l_option->a_index == l_chosen->m_option_index) {
            l_option->a_current = l_chosen->m_list_option_current;
            l_option->a_chosen = true;
            l_option->a_index = -1;
          }
        break;
      }
      default:
        TW_FAIL();
    }
  }
}

// Provides a page with at least one detail, by one of three ways. Choice 0 finds a page of that
// name or creates one, choice 1 runs the host's layout command and choice 2 imports a layout. A
// page found with details is marked as reused, so its cameras and zoom are kept.
IsoLayout Iso3D::makeLayout(hostkit::Doc& p_doc, std::wstring const& p_name, bool p_scripted) {
  CRhinoDoc* const l_hostDoc = RhinoApp().ActiveDoc();
  TW_ASSERT(l_hostDoc);
  IsoLayout l_layout;
  if (a_layout.a_current == 0) {
    for (CRhinoPageView* l_page : p_doc.getPageViews())
      if (std::wstring(l_page->MainViewport().Name().Array()) == p_name) {
        l_layout.a_view = l_page;
        break;
      }
    if (l_layout.a_view) {
      // A page of the right name but without details is treated like a new one: it gets a detail
      // and the chosen camera.
      l_layout.a_reused = !detailsOf(*l_layout.a_view).empty();
      if (!l_layout.a_reused) addDetail(*l_layout.a_view);
    } else {
      l_layout.a_view = CRhinoPageView::CreatePageView(*l_hostDoc, p_name.c_str());
      TW_ASSERT(l_layout.a_view);
      addDetail(*l_layout.a_view);
    }
  } else {
    // A host script cannot quote a name that holds a double quote.
    if (p_name.find(L'"') != std::wstring::npos)
      refuse(L"The layout name \"" + p_name +
             L"\" holds a double quote (\"), which a host script cannot pass.");
    bool const l_import = a_layout.a_current == 2;
    try {
      // This script is run without tolerance so that a failure arrives as ScriptError and can be
      // reported to the user.
      RunCommand(l_import ? std::wstring(L"ImportLayout") : L"Layout \"" + p_name + L"\"",
                 p_scripted, false);
    } catch (hostkit::App::ScriptError const&) {
      refuse(l_import ? L"Layout import failed" : L"Layout customization failed");
    }
    std::list<CRhinoPageView*> const l_pages = p_doc.getPageViews();
    TW_ASSERT(!l_pages.empty());
    // The script returns no view, so the last page of the list is taken as the one it made.
    l_layout.a_view = l_pages.back();
    // The labels are placed through details, so a page without one cannot be used; it is closed
    // before the command fails.
    if (detailsOf(*l_layout.a_view).empty()) {
      hostkit::alert(L"There is no detail view in the created layout. At least one is needed.");
      p_doc.closeView(l_layout.a_view);
      throw hostkit::CommandException(CRhinoCommand::failure);
    }
  }
  RhinoApp().SetActiveView(l_layout.a_view);
  l_layout.a_view->SetActiveViewport(l_layout.a_view->MainViewport());
  // An imported page comes with its own title, so it is renamed once it is the active view. The
  // other ways passed the name when making the page.
  if (a_layout.a_current == 2)
    RunCommand(L"LayoutProperties _Title \"" + p_name + L"\" _Enter", true, true);
  l_layout.a_details = detailsOf(*l_layout.a_view);
  if (!l_layout.a_reused && a_layout.a_current != 2) {
    // Both tables are indexed by the current choice of their option list, so their order and
    // length must match the lists' values. The directions all look downwards: the first, (-1, -1,
    // -1), sees the model from the side of positive x, y and z.
    static ON_3dVector const s_up[3] = {ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0),
                                        ON_3dVector(0, 0, 1)};
    static ON_3dVector const s_directions[4] = {ON_3dVector(-1, -1, -1), ON_3dVector(1, -1, -1),
                                                ON_3dVector(-1, 1, -1), ON_3dVector(1, 1, -1)};
    for (CRhinoDetailViewObject* l_detail : l_layout.a_details) {
      ON_Viewport l_settings = l_detail->Viewport().VP();
      l_settings.SetCameraUp(s_up[a_upAxis.a_current]);
      bool l_status = l_settings.SetCameraDirection(s_directions[a_viewPoint.a_current]);
      TW_ASSERT(l_status);
      l_status = l_detail->Viewport().SetVP(l_settings, true);
      TW_ASSERT(l_status);
    }
  }
  return l_layout;
}

// Leads the whole command. Refused input ends it by an exception, and the section layer is created
// after both answers have been accepted, though the "ISO" layer may already exist by then.
void Iso3D::run(bool p_scripted) {
  hostkit::Doc& l_doc = get_doc();
  std::list<CRhinoObject const*> l_picked;
  tw::selectPipeline(l_picked, l_doc, L"Iso3D: Choose pipeline.");
  for (ListOption* l_option : {&a_upAxis, &a_viewPoint, &a_layout}) {
    // The command object outlives the run. Clearing the flags offers every option again, while the
    // current values stay as the new defaults.
    l_option->a_chosen = false;
    l_option->a_index = -1;
  }

  // The section layer: "ISO" below the pipeline's layer, then one layer per section and version.
  CRhinoDoc* const l_hostDoc = RhinoApp().ActiveDoc();
  TW_ASSERT(l_hostDoc);
  CRhinoObject const* l_first = nullptr;
  // The first piping object in the selection decides which pipeline layer receives the drawing.
  for (CRhinoObject const* l_object : l_hostDoc->SelectedObjects())
    if (tw::PipingElementUD::Get(l_object)) {
      l_first = l_object;
      break;
    }
  TW_ASSERT(l_first);
  hostkit::Layer l_pipelineLayer = l_doc.layer(l_first->Attributes().m_layer_index);
  boost::optional<hostkit::Layer> l_isoLayer = l_pipelineLayer.subLayer(l_doc, L"ISO");
  if (!l_isoLayer) {
    ON_Layer l_settings = l_pipelineLayer;
    l_settings.m_linetype_index = 6;
    l_isoLayer = l_pipelineLayer.addSubLayer(l_doc, L"ISO", l_settings);
  }
  TW_ASSERT(l_isoLayer);
  std::set<SectionVersion> const l_pairs = sectionVersions(l_doc, *l_isoLayer);
  // The pairs are sorted by section first, so the last one holds the greatest section. With (1,
  // "A") and (3, "B") the default section is 3, and the default version for it is then "C".
  unsigned short const l_defaultSection = l_pairs.empty() ? 1 : l_pairs.rbegin()->first;
  unsigned short const l_section =
      toSection(ask(L"Enter section number", paddedSection(l_defaultSection)));
  wchar_t const l_defaultVersion = nextVersion(l_pairs, l_section);
  if (!l_defaultVersion)
    refuse(L"Section " + paddedSection(l_section) +
           L" has reached version Z: there is no version after it.");
  std::wstring const l_answer = ask(L"Enter version number", std::wstring(1, l_defaultVersion));
  // The first character alone counts, in either case: "bx" means version B. An empty answer gives
  // 0, which the range test refuses.
  wchar_t const l_version = l_answer.empty() ? 0 : static_cast<wchar_t>(std::towupper(l_answer[0]));
  if (l_version < L'A' || l_version > L'Z')
    refuse(L"\"" + l_answer + L"\" is not a version: a version is a letter from A to Z.");
  std::wstring const l_sectionName = paddedSection(l_section) + L"_" + l_version;
  // Typing an existing version draws into its layer again; what that layer already holds is not
  // removed.
  boost::optional<hostkit::Layer> l_sectionLayer = l_isoLayer->subLayer(l_doc, l_sectionName);
  if (!l_sectionLayer)
    l_sectionLayer = l_isoLayer->addSubLayer(l_doc, l_sectionName, ON_Layer(*l_isoLayer));
  int const l_layer = l_sectionLayer->index();

  // Construction geometry.
  addReferencePoints(l_doc, l_picked, l_layer);
  std::list<CRhinoObject const*> l_rectangles;
  // The axes come from the selection, so this must run before the layout steps clear it.
  for (ON_Line const& l_axis : tw::selectionAxes()) {
    addRectangles(l_doc, l_axis, l_layer, l_rectangles);
    addCurveOnLayer(l_doc, l_axis, l_layer);
  }

  // The layout.
  std::wstring const l_name = layoutName(*l_sectionLayer, hostkit::Layer::GetPipingRoot(l_doc));
  IsoLayout const l_layout = makeLayout(l_doc, l_name, p_scripted);
  // Zooms each detail onto the pipeline and its rectangles. The pipeline is looked up again by id,
  // and an object no longer found is skipped.
  if (!l_layout.a_reused) {
    l_doc.unselectAll();
    for (CRhinoObject const* l_object : l_picked)
      if (CRhinoObject* const l_live = l_doc.lookup(l_object->Attributes().m_uuid))
        l_live->Select(true);
    for (CRhinoObject const* l_rectangle : l_rectangles)
      const_cast<CRhinoObject*>(l_rectangle)->Select(true);
    for (CRhinoDetailViewObject* l_detail : l_layout.a_details) {
      // Zoom acts on the active viewport, so each detail has to be made active in turn.
      l_layout.a_view->SetActiveViewport(l_detail->Viewport());
      RunCommand(L"Zoom _Selected", true, true);
    }
  }
  l_layout.a_view->SetActiveViewport(l_layout.a_view->MainViewport());

  // Labels, with drawing off until the end whatever ends the run.
  hostkit::DrawingOff const l_drawingOff(l_doc, true);
  // Shared by all the copying below, so that a network replaced for one of its objects is not
  // replaced again for the next.
  std::set<ON_UUID> l_replaced;
  // Taken after the zooms, since they depend on each detail's view, and before any label is added.
  std::vector<ON_Xform> l_transforms;
  for (CRhinoDetailViewObject* l_detail : l_layout.a_details)
    l_transforms.push_back(modelToPage(*l_layout.a_view, *l_detail));
  for (std::size_t l_t = 0; l_t < l_transforms.size(); ++l_t) {
    ON_Xform const& l_transform = l_transforms[l_t];
    attribute::sdk::ObjectsSorter::Objects l_sorted(l_picked.begin(), l_picked.end());
    attribute::sdk::ObjectsSorter::Sort(l_sorted);
    // Numbering starts again at 1 in each detail, and the sort is repeated on the same picked
    // objects.
    std::map<LabelKey, int> l_numbers;
    int l_n = 1;
    for (CRhinoObject const* l_object : l_sorted) {
      ON_3dPoint const l_at = l_transform * l_object->BoundingBox().Center();
      int l_number = l_n;
      if (tw::ComponentUD const* const l_component = tw::ComponentUD::Get(l_object)) {
        // The insertion succeeds for a new key and otherwise returns the number given before. A
        // pipe, two components with equal keys and another pipe get 1, 2, 2 and 3: the second
        // component reuses 2 and leaves the counter at 3.
        auto const l_found = l_numbers.emplace(labelKey(l_object, *l_component), l_n);
        l_number = l_found.first->second;
        if (l_found.second) ++l_n;
      } else {
        ++l_n;
      }
      // The number is stored during the first detail alone; later details just draw their bubbles.
      if (l_t == 0) {
        // The whole linked network is replaced by linked copies, once: a copy of one
        // element alone would lose its links.
        ON_UUID const l_id = l_object->Attributes().m_uuid;
        if (tw::UserData* const l_data = tw::UserData::Get(l_doc.lookup(l_id)))
          l_data->duplicateAssembly(l_doc, &l_replaced);
        // The lookup is repeated because the copy has taken over the id; the label must be written
        // on the object now in the document.
        CRhinoObject* const l_copy = l_doc.lookup(l_id);
        TW_ASSERT(l_copy);
        bool const l_status = labelAttribute().setValue(l_copy, std::to_wstring(l_number));
        TW_ASSERT(l_status);
      }
      addBubble(l_doc, l_number, l_at, l_layer,
                [](std::wstring const& p_text) { RunCommand(p_text, true, true); });
    }
    for (CRhinoObject const* l_pickedObject : l_picked) {
      // The copy that replaced it, when the numbering replaced the network.
      CRhinoObject const* const l_live = l_doc.lookup(l_pickedObject->Attributes().m_uuid);
      CRhinoObject const* const l_object = l_live ? l_live : l_pickedObject;
      // A picked object has to be a pipe, an elbow or a component; the first kind that matches
      // supplies the circles.
      tw::PipingElementUD const* l_ud = tw::PipeUD::Get(l_object);
      if (!l_ud) l_ud = tw::ElbowUD::Get(l_object);
      if (!l_ud) l_ud = tw::ComponentUD::Get(l_object);
      TW_ASSERT(l_ud);
      // Joints are passed over: coordinates are given where the pipeline is open.
      for (tw::ConnectionCircle const* l_circle : l_ud->get_constCcs())
        if (!l_circle->get_linkedCircle())
          addCoordinateLabel(l_doc, *l_circle, l_transform, l_layer);
    }
  }
}
void Iso3D::load(hostkit::ProfileContext& p_context) {
  for (int l_axis = 0; l_axis < 3; ++l_axis) {
    // Each axis is tried separately, so a missing entry keeps that axis's template and does not
    // stop the others. Reading into a local text leaves the template untouched when the load
    // throws.
    try {
      std::wstring l_text;
      p_context.load(a_SettingNames[l_axis], l_text);
      a_LabelTemplates[l_axis] = l_text;
    } catch (hostkit::MissingProfileEntry const&) {
    }
  }
  updateLabelFormats();
}

// Stores the templates as written, not the formats made from them, so loading them again gives the
// same text.
void Iso3D::save(hostkit::ProfileContext& p_context) {
  for (int l_axis = 0; l_axis < 3; ++l_axis)
    p_context.save(a_SettingNames[l_axis], a_LabelTemplates[l_axis]);
}

namespace {
// Must stay below the definition of the label templates: objects in one source file are
// initialized in order of definition, and this constructor reads them.
Iso3D g_command;
}  // namespace

}  // namespace commands
