// XF_Label and XF_AddLabel over the sample specification: label numbers per prefix, the dots
// that name the labelled objects, and leaders along picked points.
#include <algorithm>
#include <fstream>
#include <string>

#include "fixture.h"

using namespace extrafield_test;

namespace {

ON_UUID const g_labelClass = ON_UuidFromString("C355BF9D-764D-48e7-844A-4332ED7B8506");

struct Labels : ExtrafieldTest {
  void SetUp() override {
    ExtrafieldTest::SetUp();
    loadSample();
  }
  // Points at x = 0, 1, 2 (selected; the third on the layer "Tags") labelled P1, none, P7 and an
  // unselected one at x = 5 labelled P12.
  void addTagged() {
    ON_Layer l_layer;
    l_layer.SetLayerName(L"Tags");
    int const l_tags = doc().m_layer_table.AddLayer(l_layer);
    ON_3dmObjectAttributes l_onTags;
    l_onTags.m_layer_index = l_tags;
    wchar_t const* const l_labels[] = {L"P1", nullptr, L"P7", L"P12"};
    double const l_x[] = {0, 1, 2, 5};
    for (int l_i = 0; l_i < 4; ++l_i) {
      CRhinoObject* const l_object =
          doc().AddPointObject(ON_3dPoint(l_x[l_i], 0, 0), l_i == 2 ? &l_onTags : nullptr);
      if (l_labels[l_i]) setUserString(l_object, L"Tag:label", l_labels[l_i]);
      a_ids.push_back(l_object->Attributes().m_uuid);
    }
    run("@select #1 #2 #3\n");
  }
  std::string label(std::size_t p_index) {
    ON_wString l_text;
    if (!doc().LookupObject(a_ids.at(p_index))->Attributes().GetUserString(L"Tag:label", l_text))
      return "<none>";
    return pf::wideToUtf8(l_text.Std());
  }
  // "TEXT@INDEX:LAYER" for every dot, INDEX the labelled object's place in a_ids (-1: a dot
  // without label data).
  std::vector<std::string> dots() {
    std::vector<std::string> l_dots;
    for (CRhinoObject* l_live : doc().LiveObjects()) {
      auto const* const l_dot = CRhinoTextDot::Cast(l_live);
      if (!l_dot) continue;
      ON_UserData const* const l_data = l_live->GetGeometryUserData(g_labelClass);
      int l_index = -1;
      if (l_data)
        for (std::size_t l_i = 0; l_i < a_ids.size(); ++l_i)
          if (labelledOf(l_data) == a_ids[l_i]) l_index = static_cast<int>(l_i);
      l_dots.push_back(pf::wideToUtf8(l_dot->TextString()) + "@" + std::to_string(l_index) + ":" +
                       std::to_string(l_live->Attributes().m_layer_index));
    }
    return l_dots;
  }
  std::vector<ON_UUID> a_ids;
};

}  // namespace

TEST_F(Labels, NumbersPerPrefixAfterTheHighestLabelInUse) {
  struct Row {
    char const* name;
    std::string options;
    std::vector<std::string> labels;
    std::vector<std::string> dots;
  };
  Row const l_rows[] = {
      {"Keep", "_Enter", {"P1", "P13", "P7", "P12"}, {"P1@0:0", "P13@1:0", "P7@2:1"}},
      // The selected objects' own numbers are not counted when they are renumbered.
      {"Overwrite", "OldValues", {"P13", "P14", "P15", "P12"}, {"P13@0:0", "P14@1:0", "P15@2:1"}},
      {"WithoutDots", "AddLabelObjects _Enter", {"P1", "P13", "P7", "P12"}, {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n");
    a_ids.clear();
    addTagged();
    pf::RunResult const l_run = run("-_XF_Label " + l_row.options + "\n");
    EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
    EXPECT_EQ((std::vector<std::string>{label(0), label(1), label(2), label(3)}), l_row.labels);
    EXPECT_EQ(dots(), l_row.dots);
  }
  // The toggle stays off for the next run.
  pf::RunResult const l_next = run("-_XF_Label _Enter\n");
  EXPECT_TRUE(
      hasRecord(l_next, "prompt \"Options ( RemoveOnly  OldValues=Keep  AddLabelObjects=No )\""))
      << allRecords(l_next);
}

TEST_F(Labels, RemoveOnlyDeletesTheSelectedLabelDotsAndClearsTheLabels) {
  addTagged();
  ASSERT_EQ(run("-_XF_Label _Enter\n").exitCode, 0);
  // A dot of the user's own, selected with the label dots and the objects.
  CRhinoTextDot* const l_plain = new CRhinoTextDot;
  l_plain->SetTextString(L"mine");
  ASSERT_TRUE(doc().AddObject(l_plain));
  pf::RunResult const l_run = run("@select all\n@unselect #4\n-_XF_Label RemoveOnly\n");
  EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
  EXPECT_EQ(dots(), (std::vector<std::string>{"mine@-1:0"}));
  // An empty label is no label.
  EXPECT_EQ(label(0), "<none>");
  EXPECT_EQ(label(2), "<none>");
  EXPECT_EQ(label(3), "P12");
}

TEST_F(Labels, ACounterAtTheLargestIntIsNotOverflowed) {
  CRhinoObject* const l_full = doc().AddPointObject(ON_3dPoint(5, 0, 0));
  setUserString(l_full, L"Tag:label", L"P2147483647");
  a_ids.push_back(l_full->Attributes().m_uuid);
  a_ids.push_back(doc().AddPointObject(ON_3dPoint(0, 0, 0))->Attributes().m_uuid);
  // P2147483648 is no 32-bit int: it is not counted.
  CRhinoObject* const l_q = doc().AddPointObject(ON_3dPoint(6, 0, 0));
  setUserString(l_q, L"Tag:label", L"P2147483648");
  pf::RunResult const l_run = run("@select #2\n-_XF_Label _Enter\n");
  EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
  EXPECT_TRUE(hasRecord(l_run,
                        "msgbox \"Alert\" \"No number is left for the labels of the "
                        "prefix 'P'"))
      << allRecords(l_run);
  EXPECT_EQ(label(1), "<none>");
  EXPECT_TRUE(dots().empty());
}

TEST_F(Labels, TheAddLabelObjectsSettingSurvivesARestart) {
  std::string const l_start = "@answer file \"" + samplePath() + "\"\n_XF_LoadSpec\n";
  int l_exit = -1;
  runHost(l_start + "-_XF_Label AddLabelObjects _Enter\n", l_exit);
  EXPECT_EQ(l_exit, 0);
  std::string const l_second = runHost(l_start + "-_XF_Label _Enter\n", l_exit);
  EXPECT_EQ(l_exit, 0);
  EXPECT_NE(l_second.find("AddLabelObjects=No"), std::string::npos) << l_second;
}

TEST_F(Labels, AddLabelDrawsALeaderAlongThePickedPoints) {
  CRhinoObject* const l_object = doc().AddPointObject(ON_3dPoint(0, 0, 0));
  setUserString(l_object, L"Tag:label", L"V1");
  struct Row {
    char const* name;
    std::string points;
    ON_Plane plane;
    std::vector<ON_2dPoint> leader;
  };
  // Two points: x along them, y the construction plane's normal crossed with x; four: the plane
  // of the first three, the fourth moved onto it.
  Row const l_rows[] = {
      {"TwoPoints",
       "0,0,0 0,10,0 _Enter",
       ON_Plane(ON_3dPoint(0, 0, 0), ON_3dVector(0, 1, 0), ON_3dVector(-1, 0, 0)),
       {ON_2dPoint(0, 0), ON_2dPoint(10, 0)}},
      {"FourPoints",
       "0,0,0 10,0,0 0,10,0 5,5,7 _Enter",
       ON_Plane::World_xy,
       {ON_2dPoint(0, 0), ON_2dPoint(10, 0), ON_2dPoint(0, 10), ON_2dPoint(5, 5)}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Enter after the first point is refused (lenient here: the refusal is only recorded).
    pf::RunResult const l_run = run("-_XF_AddLabel <pick #1> " + l_row.points + "\n");
    EXPECT_EQ(l_run.commands.back().result, CRhinoCommand::success) << allRecords(l_run);
    CRhinoObject const* const l_last = doc().LiveObjects().back();
    auto const* const l_leader = CRhinoAnnotationLeader::Cast(l_last);
    ASSERT_NE(l_leader, nullptr);
    EXPECT_STREQ(l_leader->String(), L"V1");
    ON_Leader2 const& l_geometry = *l_leader->Leader();
    for (int l_axis = 0; l_axis < 3; ++l_axis) {
      EXPECT_NEAR(l_geometry.Plane().xaxis[l_axis], l_row.plane.xaxis[l_axis], 1e-12);
      EXPECT_NEAR(l_geometry.Plane().yaxis[l_axis], l_row.plane.yaxis[l_axis], 1e-12);
    }
    ASSERT_EQ(l_geometry.PointCount(), static_cast<int>(l_row.leader.size()));
    for (int l_i = 0; l_i < l_geometry.PointCount(); ++l_i) {
      EXPECT_NEAR(l_geometry.Point2d(l_i).x, l_row.leader[l_i].x, 1e-12);
      EXPECT_NEAR(l_geometry.Point2d(l_i).y, l_row.leader[l_i].y, 1e-12);
    }
  }
}

TEST_F(Labels, AddLabelRefusesEnterAfterOnePointAndDrawsTheLeaderSoFar) {
  CRhinoObject* const l_object = doc().AddPointObject(ON_3dPoint(0, 0, 0));
  setUserString(l_object, L"Tag:label", L"V1");
  pf::RunResult const l_run = run("-_XF_AddLabel <pick #1> 0,0,0 _Enter 10,0,0 20,0,0 !\n");
  EXPECT_TRUE(hasRecord(l_run, "refused _Enter \"pick next point\"")) << allRecords(l_run);
  EXPECT_EQ(l_run.commands.back().result, CRhinoCommand::cancel);
  // While the third point comes: the leader so far, then the line to the cursor.
  std::vector<std::string> const& l_log = host().drawLog();
  std::vector<std::string> const l_lines = {"line 0,0,0 10,0,0", "line 10,0,0 20,0,0"};
  auto const l_at = std::search(l_log.begin(), l_log.end(), l_lines.begin(), l_lines.end());
  EXPECT_NE(l_at, l_log.end());
}

TEST_F(ExtrafieldTest, AddLabelAsksAgainForAnObjectWithoutLabelAttribute) {
  // Without a specification no attribute has the label stereotype.
  doc().AddPointObject(ON_3dPoint(0, 0, 0));
  pf::RunResult const l_run = run("@select #1\n-_XF_AddLabel <pick #1> !\n");
  EXPECT_TRUE(hasRecord(l_run, "msgbox \"Error\" \"This object has no label attribute\" OK -> OK"))
      << allRecords(l_run);
  EXPECT_EQ(recordsStartingWith("prompt \"\" <pick #1>").size(), 1u);
  EXPECT_EQ(l_run.commands.back().result, CRhinoCommand::cancel);
  EXPECT_TRUE(doc().SelectedObjects().empty());
}

// A prefix without value fails the run only for an object whose label is counted: an object
// without a label is passed over before its prefix is read.
TEST_F(ExtrafieldTest, LabelReadsThePrefixOfLabelledObjectsOnly) {
  std::string const l_spec = path("prefix-spec.xml");
  std::ofstream(l_spec)
      << "<attribute-specification>\n"
         "  <common category=\"Tag\">\n"
         "    <attribute name=\"label\" type=\"string\" stereotype=\"label\"/>\n"
         "    <attribute name=\"prefix\" type=\"string\" stereotype=\"label-prefix\"/>\n"
         "  </common>\n"
         "</attribute-specification>\n";
  ASSERT_EQ(run("@answer file \"" + l_spec + "\"\n_XF_LoadSpec\n").exitCode, 0);
  struct Row {
    char const* name;
    wchar_t const* otherLabel;  // of the unselected object without prefix value
    int exitCode;
    char const* selectedLabel;
  } const l_rows[] = {
      {"unlabelled neighbour", nullptr, 0, "Q1"},
      {"labelled neighbour", L"X3", 6, "<none>"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n");
    CRhinoObject* const l_other = doc().AddPointObject(ON_3dPoint(5, 0, 0));
    if (l_row.otherLabel) setUserString(l_other, L"Tag:label", l_row.otherLabel);
    CRhinoObject* const l_selected = doc().AddPointObject(ON_3dPoint(0, 0, 0));
    setUserString(l_selected, L"Tag:prefix", L"Q");
    ON_UUID const l_id = l_selected->Attributes().m_uuid;
    pf::RunResult const l_run = run("@select #2\n-_XF_Label _Enter\n");
    EXPECT_EQ(l_run.exitCode, l_row.exitCode) << allRecords(l_run);
    EXPECT_EQ(hasRecord(l_run, "msgbox \"Alert\" \"Unknown exception thrown.\" OK -> OK"),
              l_row.exitCode != 0)
        << allRecords(l_run);
    ON_wString l_text;
    bool const l_labelled =
        doc().LookupObject(l_id)->Attributes().GetUserString(L"Tag:label", l_text);
    EXPECT_EQ(l_labelled ? pf::wideToUtf8(l_text.Std()) : std::string("<none>"),
              l_row.selectedLabel);
  }
}
