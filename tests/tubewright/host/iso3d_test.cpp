// TW_Iso3D through the headless host with the real plug-in and its probe on the sample catalog:
// the "ISO" layers and their section and version prompts, the numbering, the construction
// geometry and the layouts.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace iso3d_test {
namespace {

using twtest::printedLines;
using twtest::transcriptOf;

// Two ball valves of DN 50 with a pipe between them, joined, on the layer "Default":
// valve #2 at the origin, valve #3 at x = 1178, the pipe #4 from x = 89 to x = 1089.
std::string const g_valves =
    "-_TWP_PlaceComponent \"Valves/Ball/ND50-ND50-1_-1\" 0,0,0\n"
    "-_TWP_PlaceComponent \"Valves/Ball/ND50-ND50-1_-1\" 1178,0,0\n"
    "-PF_PipeData \"ASME/Sch40\" 50 89,0,0 1089,0,0 0\n"
    "-PF_Link 2 1 4 0\n-PF_Link 4 1 3 0\n@select #4\n";

// Tests place elements by script, run TW_Iso3D and then read the outcome from the live document:
// layers by name and parent, objects by their layer, layouts through the view list. What the user
// would have been asked is read from the records of the run. Ids are taken before a run and used
// after it, because the id of an element outlives a replacement of the object.
class Iso3DTest : public twtest::SampleHostTest {
 protected:
  // Scripts name objects by serial, such as #1 or #4, and tests reuse the same serials after each
  // call. They rely on the new document numbering its objects afresh.
  pf::RunResult fresh(std::string const& p_script) { return run("-_New\n" + p_script); }

  // The layer of that name whose parent has the given name ("" for a top-level layer).
  CRhinoLayer const* layer(std::wstring const& p_name, std::wstring const& p_parent) {
    CRhinoLayerTable const& l_table = doc().LayerTable();
    for (int l_i = 0; l_i < l_table.LayerCount(); ++l_i) {
      CRhinoLayer const& l_layer = l_table[l_i];
      // Deleted layers keep their place in the table, so an undone layer would still be found by
      // name without this test.
      if (l_layer.IsDeleted() || std::wstring(l_layer.LayerName().Array()) != p_name) continue;
      // Only the direct parent is compared, not the full path. That is enough to tell "001_A"
      // under "ISO" from a layer of the same name elsewhere.
      CRhinoLayer const* const l_parent = l_layer.ParentLayer(true);
      if ((l_parent ? std::wstring(l_parent->LayerName().Array()) : std::wstring()) == p_parent)
        return &l_layer;
    }
    return nullptr;
  }
  // "@select" of the object of that id, whatever replaced it since.
  static std::string select(ON_UUID const& p_id) {
    // The text of an id takes 36 characters and a terminating null, so 40 are enough. The braces
    // are added outside the buffer.
    char l_text[40];
    ON_UuidToString(p_id, l_text);
    return std::string("@select {") + l_text + "}\n";
  }
  std::size_t liveLayers() {
    std::size_t l_count = 0;
    CRhinoLayerTable const& l_table = doc().LayerTable();
    // Adds 1 for a live layer and 0 for a deleted one. Counting the table's entries would also
    // count layers that an undo has taken away.
    for (int l_i = 0; l_i < l_table.LayerCount(); ++l_i) l_count += !l_table[l_i].IsDeleted();
    return l_count;
  }
  std::vector<CRhinoObject*> onLayer(CRhinoLayer const* p_layer) {
    std::vector<CRhinoObject*> l_objects;
    // A layer that was not found gives an empty list, so the caller fails on its expected counts
    // and not on a null pointer.
    if (!p_layer) return l_objects;
    // The order of LiveObjects is kept, and the tests that compare texts and groups as whole lists
    // depend on it.
    for (CRhinoObject* l_object : doc().LiveObjects())
      if (l_object->Attributes().m_layer_index == p_layer->LayerIndex())
        l_objects.push_back(l_object);
    return l_objects;
  }
  // The closed four-sided polylines among the objects.
  static int rectangles(std::vector<CRhinoObject*> const& p_objects) {
    return static_cast<int>(std::count_if(p_objects.begin(), p_objects.end(), [](CRhinoObject* p) {
      auto const* l_curve = ON_PolylineCurve::Cast(p->Geometry());
      // A closed polyline repeats its first point at the end, so four sides need five points. The
      // count is tested before index 4 is read.
      return l_curve && l_curve->m_pline.Count() == 5 && l_curve->m_pline[0] == l_curve->m_pline[4];
    }));
  }
  static std::vector<std::wstring> texts(std::vector<CRhinoObject*> const& p_objects) {
    std::vector<std::wstring> l_texts;
    for (CRhinoObject* l_object : p_objects)
      if (auto const* l_text = dynamic_cast<CRhinoText const*>(l_object))
        l_texts.emplace_back(l_text->TextEntity()->TextValue());
    return l_texts;
  }
  // The "label_ISO" value of the live object of that id ("-" for none).
  std::wstring label(ON_UUID const& p_id) {
    CRhinoObject const* const l_object = doc().LookupObject(p_id);
    ON_wString l_value;
    // A missing object and an object without the value both give "-", which no expected label
    // equals.
    if (!l_object || !l_object->Attributes().GetUserString(L"label_ISO", l_value)) return L"-";
    return l_value.Array();
  }
  // The id of the live object of that serial.
  ON_UUID uuidOf(unsigned int p_serial) {
    CRhinoObject const* const l_object = doc().LookupObjectByRuntimeSerialNumber(p_serial);
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one. On failure the nil id is handed back.
    EXPECT_NE(l_object, nullptr) << p_serial;
    return l_object ? l_object->Attributes().m_uuid : ON_nil_uuid;
  }
  std::vector<CRhinoPageView*> pages() {
    ON_SimpleArray<CRhinoView*> l_views;
    // The flags leave out the model views and ask for page views only, which is what makes the
    // static_cast below valid.
    doc().GetViewList(l_views, false, true);
    std::vector<CRhinoPageView*> l_pages;
    for (int l_i = 0; l_i < l_views.Count(); ++l_i)
      l_pages.push_back(static_cast<CRhinoPageView*>(l_views[l_i]));
    return l_pages;
  }
  static std::vector<CRhinoDetailViewObject*> details(CRhinoPageView const& p_page) {
    ON_SimpleArray<CRhinoDetailViewObject*> l_list;
    p_page.GetDetailViewObjects(l_list);
    return std::vector<CRhinoDetailViewObject*>(l_list.Array(), l_list.Array() + l_list.Count());
  }
  static std::vector<std::string> prompts(pf::RunResult const& p_run, std::string const& p_text) {
    std::vector<std::string> l_found;
    for (std::string l_record : p_run.records) {
      // Records may be indented, so leading spaces go first. The loop variable is a copy, and the
      // record of the run stays as it was.
      l_record.erase(0, l_record.find_first_not_of(' '));
      // The 8 is the length of the leading word "prompt", the space and the opening quote. The
      // text has to match from the start of the prompt, but its defaults and options may follow.
      if (l_record.compare(0, 8 + p_text.size(), "prompt \"" + p_text) == 0)
        l_found.push_back(l_record);
    }
    return l_found;
  }
};

// The first and the second valve, the pipe.
struct Valves {
  ON_UUID first;
  ON_UUID second;
  ON_UUID pipe;
};

TEST_F(Iso3DTest, APipelineGetsItsLayersOneNumberPerKindAndItsLabels) {
  ASSERT_EQ(fresh(g_valves).exitCode, 0);
  // Serials are turned into ids before the run, since labelling may replace the objects.
  Valves const l_ids{uuidOf(2), uuidOf(3), uuidOf(4)};
  // The two _Enter accept the proposed section 001 and version A. PF_Network then lists the
  // connections for the check further down.
  pf::RunResult const l_run = run("-_TW_Iso3D _Enter _Enter\n-PF_Network\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);

  CRhinoLayer const* const l_iso = layer(L"ISO", L"Default");
  CRhinoLayer const* const l_section = layer(L"001_A", L"ISO");
  ASSERT_NE(l_iso, nullptr) << transcriptOf(l_run);
  ASSERT_NE(l_section, nullptr) << transcriptOf(l_run);
  EXPECT_EQ(l_iso->m_linetype_index, 6);
  EXPECT_EQ(l_section->m_linetype_index, 6);
  EXPECT_EQ(prompts(l_run, "Enter section number"),
            std::vector<std::string>{"prompt \"Enter section number <001> ( UpAxis=Z  "
                                     "ViewPoint=NE  Layout=Default )\" _Enter"});
  EXPECT_EQ(prompts(l_run, "Enter version number"),
            std::vector<std::string>{"prompt \"Enter version number <A> ( UpAxis=Z  "
                                     "ViewPoint=NE  Layout=Default )\" _Enter"});

  // Equal valves share a number, the pipe has its own; the elements stay joined.
  EXPECT_EQ(label(l_ids.first), L"1");
  EXPECT_EQ(label(l_ids.second), L"1");
  EXPECT_EQ(label(l_ids.pipe), L"2");
  std::vector<std::string> const l_network = printedLines(l_run, "  cc");
  // The chain of valve, pipe and valve has one open end on each side. More than two free ends
  // would mean that writing the labels had broken a joint.
  EXPECT_EQ(std::count_if(l_network.begin(), l_network.end(),
                          [](std::string const& p) { return p.find("free") != std::string::npos; }),
            2)
      << transcriptOf(l_run);

  // One bubble per object, then the coordinates of the two free ends.
  std::vector<std::wstring> const l_texts = texts(onLayer(l_section));
  // The valves reach 89 to either side of their origin, so the free ends lie at 0 - 89 = -89 and
  // 1178 + 89 = 1267. The list also fixes the order: bubbles first, then coordinates.
  EXPECT_EQ(l_texts, (std::vector<std::wstring>{L"1", L"2", L"1", L"X -89 /CO\nY 0 /Axe\nZ 0 /OH",
                                                L"X 1267 /CO\nY 0 /Axe\nZ 0 /OH"}));
  int l_circles = 0;
  std::vector<int> l_groups;
  for (CRhinoObject* l_object : onLayer(l_section)) {
    auto const* l_arc = ON_ArcCurve::Cast(l_object->Geometry());
    if (l_arc && std::fabs(l_arc->m_arc.radius - 2.5) < 1e-9) ++l_circles;
    if (l_object->Attributes().GroupCount() == 1)
      l_groups.push_back(l_object->Attributes().GroupList()[0]);
  }
  EXPECT_EQ(l_circles, 3) << pf::testing::DocumentSnapshot(doc());
  // Each bubble is a circle and a text in a group of their own, so three bubbles give three group
  // indices, each twice. The coordinate texts add none.
  EXPECT_EQ(l_groups, (std::vector<int>{0, 0, 1, 1, 2, 2}));

  // The layout named by the layer path, one detail seen from north-east with z up.
  std::vector<CRhinoPageView*> const l_pages = pages();
  ASSERT_EQ(l_pages.size(), 1u);
  EXPECT_EQ(std::wstring(l_pages[0]->MainViewport().Name().Array()), L"Default\\ISO\\001_A");
  std::vector<CRhinoDetailViewObject*> const l_details = details(*l_pages[0]);
  ASSERT_EQ(l_details.size(), 1u);
  EXPECT_EQ(l_details[0]->Corner0(), ON_2dPoint(10, 10));
  EXPECT_EQ(l_details[0]->Corner1(), ON_2dPoint(287, 200));
  // From the north-east and above, the camera looks towards negative x, y and z.
  EXPECT_EQ(l_details[0]->Viewport().VP().CameraDirection(), ON_3dVector(-1, -1, -1));
  EXPECT_EQ(l_details[0]->Viewport().VP().CameraUp(), ON_3dVector(0, 0, 1));
  EXPECT_EQ(RhinoApp().ActiveView(), l_pages[0]);
  // The run switches drawing off while it works, so a successful run must also switch it on again.
  EXPECT_TRUE(CRhinoView::DrawingEnabled());
}

TEST_F(Iso3DTest, TheDefaultsFollowTheVersionsOfTheSection) {
  ASSERT_EQ(fresh(g_valves).exitCode, 0);
  std::string const l_select = select(uuidOf(4));
  // The second run selects the pipe again and accepts the defaults, which gives version B of the
  // same section because 001_A exists by then.
  ASSERT_EQ(run("-_TW_Iso3D _Enter _Enter\n" + l_select + "-_TW_Iso3D _Enter _Enter\n").exitCode,
            0);
  ASSERT_NE(layer(L"001_B", L"ISO"), nullptr);
  struct Row {
    char const* name;
    std::string answers;
    // The section and version fields are the defaults shown at the two prompts, not the values
    // that end up in the layer name. With the answer "1" the prompt still shows <002>, while the
    // layer becomes 001_C.
    std::string section;
    std::string version;
    std::wstring layer;
  } const l_rows[] = {
      {"another section starts at A", "2 _Enter", "<001>", "<A>", L"002_A"},
      {"the section of the greatest pair goes on", "_Enter _Enter", "<002>", "<B>", L"002_B"},
      {"an older section goes on after its own greatest version", "1 _Enter", "<002>", "<C>",
       L"001_C"},
      {"a lower-case version is taken in upper case", "_Enter e", "<002>", "<C>", L"002_E"},
  };
  // The rows share one document on purpose, and their order matters. Starting from 001_A and
  // 001_B, they add 002_A, then 002_B, then 001_C, which follows 001_B, and at last 002_E, which
  // skips the proposed C.
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = run(l_select + "-_TW_Iso3D " + l_row.answers + "\n");
    ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
    std::vector<std::string> const l_section = prompts(l_run, "Enter section number");
    std::vector<std::string> const l_version = prompts(l_run, "Enter version number");
    ASSERT_EQ(l_section.size(), 1u);
    ASSERT_EQ(l_version.size(), 1u);
    EXPECT_NE(l_section[0].find(l_row.section), std::string::npos) << l_section[0];
    EXPECT_NE(l_version[0].find(l_row.version), std::string::npos) << l_version[0];
    EXPECT_NE(layer(l_row.layer, L"ISO"), nullptr);
  }
}

TEST_F(Iso3DTest, RectanglesShowTheOffsetsOfObliqueSegments) {
  struct Row {
    char const* name;
    char const* end;
    // The number of rectangles depends on how many axes the segment departs from: four when x, y
    // and z all change, one when only two of them do, and none along an axis.
    int rectangles;
  } const l_rows[] = {
      {"oblique to all three axes", "300,400,500", 4},
      {"in a coordinate plane", "300,400,0", 1},
      {"along an axis", "1500,0,0", 0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The pipe is the only element of its new document, hence serial #1.
    pf::RunResult const l_run = fresh(std::string("-PF_PipeData \"ASME/Sch40\" 50 0,0,0 ") +
                                      l_row.end + " 0\n@select #1\n-_TW_Iso3D _Enter _Enter\n");
    ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
    std::vector<CRhinoObject*> const l_objects = onLayer(layer(L"001_A", L"ISO"));
    EXPECT_EQ(rectangles(l_objects), l_row.rectangles);
    // The segment itself and a point at each free end.
    EXPECT_EQ(std::count_if(l_objects.begin(), l_objects.end(),
                            [](CRhinoObject* p) { return ON_LineCurve::Cast(p->Geometry()); }),
              1);
    EXPECT_EQ(std::count_if(l_objects.begin(), l_objects.end(),
                            [](CRhinoObject* p) { return ON_Point::Cast(p->Geometry()); }),
              2);
  }
  // The default X template: "X % /CO".
  std::vector<std::wstring> const l_texts = texts(onLayer(layer(L"001_A", L"ISO")));
  // The document is still that of the last row, whose pipe ends at x = 1500.
  EXPECT_NE(std::find(l_texts.begin(), l_texts.end(), L"X 1500 /CO\nY 0 /Axe\nZ 0 /OH"),
            l_texts.end());
}

TEST_F(Iso3DTest, AnOptionChosenAtTheSectionPromptIsGoneAtTheVersionPrompt) {
  pf::RunResult const l_run = fresh(g_valves + "-_TW_Iso3D UpAxis=X _Enter ViewPoint=SW _Enter\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  // The section prompt is shown twice, since choosing an option asks the question again. The last
  // showing no longer offers UpAxis.
  EXPECT_EQ(prompts(l_run, "Enter section number").back(),
            "prompt \"Enter section number <001> ( ViewPoint=NE  Layout=Default )\" _Enter");
  // UpAxis stays away at the version prompt too. ViewPoint is offered once, chosen, and missing
  // when the prompt is repeated.
  EXPECT_EQ(prompts(l_run, "Enter version number"),
            (std::vector<std::string>{
                "prompt \"Enter version number <A> ( ViewPoint=NE  Layout=Default )\" "
                "ViewPoint=SW",
                "prompt \"Enter version number <A> ( Layout=Default )\" _Enter"}));
  CRhinoDetailViewObject const* const l_detail = details(*pages().at(0)).at(0);
  EXPECT_EQ(l_detail->Viewport().VP().CameraUp(), ON_3dVector(1, 0, 0));
  // The view point sets the direction and the up axis sets the up vector. SW looks towards
  // positive x and y, where the default NE gives -1,-1,-1; both look down in z.
  EXPECT_EQ(l_detail->Viewport().VP().CameraDirection(), ON_3dVector(1, 1, -1));
}

TEST_F(Iso3DTest, AnImportedLayoutIsRenamedAndKeepsItsCamera) {
  std::string const l_path = temporaryFolder() + "/frame.3dm";
  // Makes the file to import: a layout "Frame" with one detail. The answer with the detail's
  // corners is queued before the command that needs it.
  ASSERT_EQ(
      run("@answer layout detail 20,20 180,150\n-_Layout \"Frame\"\n-_Save \"" + l_path + "\"\n")
          .exitCode,
      0);
  pf::RunResult const l_run =
      fresh(g_valves + "@answer file \"" + l_path + "\"\n-_TW_Iso3D Layout=Import _Enter _Enter\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  // Once Import is chosen, neither UpAxis nor ViewPoint is offered. The camera comes with the
  // imported detail.
  EXPECT_EQ(
      prompts(l_run, "Enter version number"),
      std::vector<std::string>{"prompt \"Enter version number <A> ( Layout=Import )\" _Enter"});
  std::vector<CRhinoPageView*> const l_pages = pages();
  ASSERT_EQ(l_pages.size(), 1u);
  EXPECT_EQ(std::wstring(l_pages[0]->MainViewport().Name().Array()), L"Default\\ISO\\001_A");
  CRhinoDetailViewObject const* const l_detail = details(*l_pages[0]).at(0);
  // The corners and the straight-down direction are those of "Frame", so only the name of the
  // layout has changed.
  EXPECT_EQ(l_detail->Corner0(), ON_2dPoint(20, 20));
  EXPECT_EQ(l_detail->Viewport().VP().CameraDirection(), ON_3dVector(0, 0, -1));
  // Three bubbles and two coordinate texts, as with the default layout.
  EXPECT_EQ(texts(onLayer(layer(L"001_A", L"ISO"))).size(), 5u);
}

TEST_F(Iso3DTest, ALayoutOfTheLayerPathIsReusedUnchanged) {
  ASSERT_EQ(fresh(g_valves).exitCode, 0);
  std::string const l_select = select(uuidOf(4));
  ASSERT_EQ(run("-_TW_Iso3D _Enter _Enter\n").exitCode, 0);
  CRhinoDetailViewObject* const l_detail = details(*pages().at(0)).at(0);
  ON_Viewport l_vp;
  // An unusual target and scale are set, so that a detail made anew or fitted again would be
  // noticed.
  l_vp.SetTarget(ON_3dPoint(1, 2, 3));
  l_vp.SetScale(7);
  ASSERT_TRUE(l_detail->Viewport().SetVP(l_vp, true));
  // Section and version are typed out because the defaults would lead to 001_B and so to another
  // layout.
  pf::RunResult const l_run = run(l_select + "-_TW_Iso3D UpAxis=Y 1 A\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(details(*pages()[0]).size(), 1u);
  ON_Viewport const& l_after = l_detail->Viewport().VP();
  EXPECT_EQ(l_after.TargetPoint(), ON_3dPoint(1, 2, 3));
  EXPECT_EQ(l_after.Scale(), 7);
  // The up axis chosen for this run is the one thing applied to the detail. Target, scale and
  // direction stay, and the direction does not become the -1,-1,-1 of a new layout.
  EXPECT_EQ(l_after.CameraUp(), ON_3dVector(0, 1, 0));
  EXPECT_EQ(l_after.CameraDirection(), ON_3dVector(0, 0, -1));
  // Labels of both runs on the one layer.
  EXPECT_EQ(texts(onLayer(layer(L"001_A", L"ISO"))).size(), 10u);
}

TEST_F(Iso3DTest, ACustomizedLayoutNeedsADetail) {
  ASSERT_EQ(fresh(g_valves).exitCode, 0);
  std::string const l_select = select(uuidOf(4));
  pf::RunResult const l_made =
      run("@answer layout detail 10,10 200,200\n-_TW_Iso3D Layout=Customize _Enter _Enter\n");
  ASSERT_EQ(l_made.exitCode, 0) << transcriptOf(l_made);
  EXPECT_EQ(std::wstring(pages().at(0)->MainViewport().Name().Array()), L"Default\\ISO\\001_A");
  // Unlike an imported layout, a customized one has its detail turned to the chosen view point.
  EXPECT_EQ(details(*pages()[0]).at(0)->Viewport().VP().CameraDirection(), ON_3dVector(-1, -1, -1));

  // No detail is queued as an answer this time, so the layout made by the user's step is empty and
  // the run has to fail.
  pf::RunResult const l_empty = run(l_select + "-_TW_Iso3D Layout=Customize _Enter _Enter\n");
  EXPECT_EQ(l_empty.exitCode, 6);
  EXPECT_TRUE(showsMessages(l_empty, {"There is no detail view in the created layout. At least "
                                      "one is needed."}))
      << transcriptOf(l_empty);
  // The empty layout is removed with the failed run; the one left is from the first run.
  EXPECT_EQ(pages().size(), 1u);
}

TEST_F(Iso3DTest, BadSectionsVersionsAndLayoutNamesAreRefused) {
  // The field error is looked for in the single error line and message in the alert, so both ways
  // of reporting are checked. A row with zFirst needs an earlier run before the one under test.
  struct Row {
    char const* name;
    bool zFirst;  // version Z of section 001 made first
    std::string answers;
    char const* error;    // in the stderr line
    char const* message;  // in the alert
  } const l_rows[] = {
      {"a section that is no number", false, "abc", "\"abc\" is not a section number",
       "is not a section number (a number from 0 to 65535)."},
      {"a negative section", false, "-1", "\"-1\" is not a section number",
       "is not a section number"},
      {"a section above 65535", false, "65536", "\"65536\" is not a section number",
       "is not a section number"},
      {"a version that is no letter", false, "_Enter 1", "\"1\" is not a version",
       "is not a version: a version is a letter from A to Z."},
      {"a version after Z", false, "_Enter [", "\"[\" is not a version", "is not a version"},
      {"no version after Z", true, "_Enter", "Section 001 has reached version Z",
       "Section 001 has reached version Z: there is no version after it."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Each row starts from a new document, since layers of an earlier row would change the
    // proposed section and version.
    ASSERT_EQ(fresh(g_valves).exitCode, 0);
    std::string const l_select = select(uuidOf(4));
    if (l_row.zFirst) {
      // With version Z present, the next run stops right after the section is accepted, which is
      // why that row has a single _Enter.
      ASSERT_EQ(run("-_TW_Iso3D _Enter Z\n").exitCode, 0);
    }
    // Counted after the preparing run, so that its layers are part of the expected number.
    std::size_t const l_layers = liveLayers();
    pf::RunResult const l_run = run(l_select + "-_TW_Iso3D " + l_row.answers + "\n");
    EXPECT_EQ(l_run.exitCode, 6) << transcriptOf(l_run);
    ASSERT_EQ(l_run.errors.size(), 1u) << transcriptOf(l_run);
    EXPECT_NE(l_run.errors[0].find(l_row.error), std::string::npos) << l_run.errors[0];
    EXPECT_TRUE(showsMessages(l_run, {l_row.message}));
    // The run is undone: no new layer stays.
    EXPECT_EQ(liveLayers(), l_layers);
  }
}

TEST_F(Iso3DTest, AnIsoLayerThatDoesNotStartWithASectionNumberIsReported) {
  ASSERT_EQ(fresh(g_valves).exitCode, 0);
  std::string const l_select = select(uuidOf(4));
  ASSERT_EQ(run("-_TW_Iso3D _Enter _Enter\n").exitCode, 0);
  CRhinoLayer const* const l_iso = layer(L"ISO", L"Default");
  ASSERT_NE(l_iso, nullptr);
  ON_Layer l_draft;
  // The part before the underscore is read as the section, so "draft_1" yields "draft". The layer
  // is added directly to the table, as a user could do by hand.
  l_draft.SetLayerName(L"draft_1");
  l_draft.SetParentLayerId(l_iso->Id());
  ASSERT_GE(doc().LayerTable().AddLayer(l_draft), 0);
  pf::RunResult const l_run = run(l_select + "-_TW_Iso3D _Enter _Enter\n");
  // The user accepts only defaults here, so the failure comes from reading the existing layers
  // under "ISO" and not from an answer.
  EXPECT_EQ(l_run.exitCode, 6);
  ASSERT_EQ(l_run.errors.size(), 1u);
  EXPECT_NE(l_run.errors[0].find("\"draft\" is not a section number"), std::string::npos)
      << l_run.errors[0];
}

TEST_F(Iso3DTest, ALayoutNameWithADoubleQuoteIsNotPassedToAScript) {
  ASSERT_EQ(fresh("").exitCode, 0);
  // The top layer's name becomes the start of the layout name, which is how the double quote gets
  // into it.
  ON_Layer l_quoted;
  l_quoted.SetLayerName(L"Line \"7\"");
  int const l_index = doc().LayerTable().AddLayer(l_quoted);
  ASSERT_GE(l_index, 0);
  // The last argument of PF_PipeData is the layer index, so the pipe lies on the quoted layer and
  // the "ISO" layers are made under it.
  pf::RunResult const l_run =
      run("-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 " + std::to_string(l_index) +
          "\n@select #1\n-_TW_Iso3D Layout=Customize _Enter _Enter\n");
  EXPECT_EQ(l_run.exitCode, 6);
  EXPECT_TRUE(
      showsMessages(l_run, {"The layout name \\\"Line \\\"7\\\"\\\\ISO\\\\001_A\\\" holds a "
                            "double quote"}))
      << transcriptOf(l_run);
  // The name is refused before a layout exists, so nothing is left to clean up.
  EXPECT_TRUE(pages().empty());
  // With the default layout no script is needed: the name is taken as it is.
  pf::RunResult const l_default = run("@select #1\n-_TW_Iso3D Layout=Default _Enter _Enter\n");
  ASSERT_EQ(l_default.exitCode, 0) << transcriptOf(l_default);
  EXPECT_EQ(std::wstring(pages().at(0)->MainViewport().Name().Array()), L"Line \"7\"\\ISO\\001_A");
}

TEST_F(Iso3DTest, DrawingComesBackWhenTheRunFailsWhileItIsOff) {
  // TWP_RefuseSorting makes the run fail in the middle of its work, after drawing has been
  // switched off.
  pf::RunResult const l_run = fresh(g_valves + "-_TWP_RefuseSorting\n-_TW_Iso3D _Enter _Enter\n");
  EXPECT_EQ(l_run.exitCode, 6);
  EXPECT_TRUE(showsMessages(l_run, {"sorting refused"})) << transcriptOf(l_run);
  // The switch is static and not part of the document, so undoing the run would not bring it back.
  // It has to be restored on the failing path as well.
  EXPECT_TRUE(CRhinoView::DrawingEnabled());
}

}  // namespace
}  // namespace iso3d_test
