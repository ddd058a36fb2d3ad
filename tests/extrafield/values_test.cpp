// XF_GetValue, XF_SetValue and XF_SetValues over the sample specification and the test
// plug-in's attributes, driven by scripts.
#include <platform/testing/snapshot.h>

#include <new>
#include <vector>

#include "fixture.h"

using namespace extrafield_test;

namespace {

struct Values : ExtrafieldTest {
  void SetUp() override {
    ExtrafieldTest::SetUp();
    loadSample();
  }
  // Two plain points (global population only) and a probe point, serials 1, 2 and 3.
  void addObjects(std::vector<std::pair<std::wstring, std::wstring>> const& p_codes = {}) {
    CRhinoObject* l_objects[] = {doc().AddPointObject(ON_3dPoint(0, 0, 0)),
                                 doc().AddPointObject(ON_3dPoint(1, 0, 0)),
                                 addProbeObject(doc(), ON_3dPoint(2, 0, 0))};
    // Entry i goes to object i, as an attribute name and its text. An empty text leaves that
    // object without a string, and at most three entries fit the array.
    for (std::size_t l_i = 0; l_i < p_codes.size(); ++l_i)
      if (!p_codes[l_i].second.empty())
        setUserString(l_objects[l_i], p_codes[l_i].first.c_str(), p_codes[l_i].second.c_str());
  }
  // The stored value of the live object in that slot ("<none>" without one).
  std::string stored(std::size_t p_slot, wchar_t const* p_name) {
    std::vector<CRhinoObject*> l_live;
    // Slots count the live objects as the iterator meets them, not by serial: after a write, slot
    // 0 holds the copy, which has a new serial.
    CRhinoObjectIterator l_it(doc());
    for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
      l_live.push_back(l_object);
    // "<gone>" keeps a missing object apart from one that merely lacks the string.
    if (p_slot >= l_live.size()) return "<gone>";
    CRhinoObject const* const l_object = l_live[p_slot];
    ON_wString l_text;
    if (!l_object->Attributes().GetUserString(p_name, l_text)) return "<none>";
    return pf::wideToUtf8(l_text.Std());
  }
  // Only the last command of a script counts; -1, which no test here expects, means that none was
  // run.
  static int result(pf::RunResult const& p_run) {
    return p_run.commands.empty() ? -1 : p_run.commands.back().result;
  }
};

}  // namespace

TEST_F(Values, GetValueOfOneAttributeIsPrintedLiterally) {
  struct Row {
    char const* name;
    std::vector<std::pair<std::wstring, std::wstring>> codes;
    std::string picks;
    std::string path;
    std::vector<std::string> printed;
    int result;
  };
  // A text with a percent sign must reach the command line as it is, not be taken as a format. The
  // result tells whether the attribute was found, not whether its value could be read: outside
  // every population the command prints a failure and still returns 0, while a path that names no
  // view returns 3.
  Row const l_rows[] = {
      {"Literal", {{L"Tag:code", L"50%"}}, "<pick #1>", "Tag:code", {"50%"}, 0},
      {"Varies",
       {{L"Tag:code", L"a"}, {L"Tag:code", L"b"}},
       "<pick #1> <pick #2>",
       "Tag:code",
       {"(varies)"},
       0},
      {"NoValue", {}, "<pick #1>", "Tag:count", {"(no value)"}, 0},
      {"DoubledColons", {{L"Tag:code", L"x"}}, "<pick #1>", "::Tag::code", {"x"}, 0},
      {"OutsideEveryPopulation",
       {},
       "<pick #1> <pick #2>",
       "Zeta:only",
       {"Failed to read value for attribute 'Zeta:only'."},
       0},
      {"OnlyColons", {}, "<pick #1>", ":", {"No attribute ':' found."}, 3},
      {"ACategoryIsNoAttribute", {}, "<pick #1>", "Tag", {"No attribute 'Tag' found."}, 3},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Each row gets a new document, so that the picks name this row's points and not those of the
    // row before.
    run("-_New\n");
    addObjects(l_row.codes);
    pf::RunResult const l_run =
        run("-_XF_GetValue " + l_row.picks + " _Enter \"" + l_row.path + "\"\n");
    EXPECT_EQ(result(l_run), l_row.result) << allRecords(l_run);
    EXPECT_EQ(printed(l_run), l_row.printed) << allRecords(l_run);
  }
}

TEST_F(Values, GetValueOfAllAttributesListsTheFailuresOnceInNameOrder) {
  // Both picked points hold the same text, so Tag:code prints "a", while their differing ids make
  // rhino:object_ID vary.
  addObjects({{L"Tag:code", L"a"}, {L"Tag:code", L"a"}});
  // Scripted: one line per readable attribute in tree order, then the failures, one a line.
  pf::RunResult const l_scripted = run("-_XF_GetValue <pick #1> <pick #2> _Enter _Enter\n");
  EXPECT_EQ(result(l_scripted), 0);
  // The fourteen views of the tree split into ten values and four failures. The failures are
  // sorted by name, so Zeta:broken comes before Zeta:only although the tree lists it after;
  // "Deep::d" precedes "Deep:b:c" because a colon sorts before a letter.
  EXPECT_EQ(printed(l_scripted),
            (std::vector<std::string>{
                "<Project:name> = (no value)", "<Tag:code> = a", "<Tag:count> = (no value)",
                "<Tag:length> = (no value)", "<Tag:material> = (no value)",
                "<Tag:label> = (no value)", "<Tag:prefix> = P", "<Zeta:note> = (no value)",
                "<rhino:object_ID> = (varies)", "<rhino:layer> = Default",
                "Failed to read value for the following attributes:", "\\t- 'Deep::d'",
                "\\t- 'Deep:b:c'", "\\t- 'Zeta:broken'", "\\t- 'Zeta:only'"}))
      << allRecords(l_scripted);

  // Interactive: the values still go to the command line, the failures to one box.
  pf::RunResult const l_interactive = run("@unselect all\n_XF_GetValue <pick #1> _Enter _Enter\n");
  EXPECT_EQ(result(l_interactive), 0);
  EXPECT_TRUE(hasRecord(l_interactive,
                        "msgbox \"Alert\" \"Failed to read value for the following "
                        "attributes:\\n\\t- 'Deep::d'\\n\\t- 'Deep:b:c'\\n\\t- "
                        "'Zeta:broken'\\n\\t- 'Zeta:only'\\n\" OK -> OK"))
      << allRecords(l_interactive);
  EXPECT_TRUE(hasRecord(l_interactive, "print \"<Tag:code> = a\""));
}

TEST_F(Values, SetValueChecksTheTextAndAsksAgain) {
  addObjects({{L"Tag:count", L"3"}});
  pf::RunResult const l_run =
      run("-_XF_SetValue <pick #1> <pick #2> _Enter \"::Tag::count\" abc 12\n");
  EXPECT_EQ(result(l_run), 0) << allRecords(l_run);
  EXPECT_EQ(printed(l_run), (std::vector<std::string>{"Value incompatible with type: 'abc' can not "
                                                      "be interpreted as a integer."}));
  // One prompt is answered by abc and the next by 12. Both show "(varies)", since the first point
  // holds 3, the second holds nothing, and the refused text has not been written.
  EXPECT_EQ(recordsStartingWith("prompt \"Enter new value (current is '(varies)')\"").size(), 2u);
  EXPECT_EQ(stored(0, L"Tag:count"), "12");
  EXPECT_EQ(stored(1, L"Tag:count"), "12");
  EXPECT_EQ(stored(2, L"Tag:count"), "<none>");
  // The copies took the places of the objects: the picked ones are no longer live.
  EXPECT_EQ(doc().LookupObjectByRuntimeSerialNumber(1), nullptr);
}

TEST_F(Values, SetValueRefusalsLeaveTheDocumentAsItWas) {
  addObjects({{L"Tag:code", L"x"}});
  // The selection is made once, before the snapshot, and serves all rows, so their inputs start
  // with the attribute name.
  run("@select #1 #2\n");
  pf::testing::DocumentSnapshot const l_before(doc());
  struct Row {
    char const* name;
    std::string input;
    int result;
    std::string message;
  };
  // The first row has its text refused and is then cancelled by "!", which gives 1. The others
  // fail on the attribute itself, so their inputs hold no new text, and they give 3.
  Row const l_rows[] = {
      {"EscapeAfterARefusedText", "\"Tag:count\" abc !", 1,
       "print \"Value incompatible with type: 'abc'"},
      {"ReadOnly", "\"rhino:layer\"", 3, "print \"The attribute 'rhino:layer' is read-only.\""},
      {"NotFound", "\":\"", 3, "print \"No attribute ':' found.\""},
      {"NoPopulation", "\"Zeta:only\"", 3,
       "print \"Failed to read value for attribute 'Zeta:only'.\""},
      {"InteractiveReadOnly", "\"rhino:object_ID\"", 3,
       "msgbox \"Alert\" \"The attribute 'rhino:object_ID' is read-only.\\n\" OK -> OK"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The row's name picks the form of the command: without the dash the message arrives in a box
    // instead of on the command line. Renaming that row would run it as a script and miss the box.
    std::string const l_command =
        std::string(l_row.name) == "InteractiveReadOnly" ? "_XF_SetValue " : "-_XF_SetValue ";
    pf::RunResult const l_run = run(l_command + l_row.input + "\n");
    EXPECT_EQ(result(l_run), l_row.result) << allRecords(l_run);
    EXPECT_TRUE(hasRecord(l_run, l_row.message)) << allRecords(l_run);
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
  }
}

TEST_F(Values, SetValueSurvivesSaveAndReopenAndIsUndone) {
  addObjects();
  std::string const l_file = path("values.3dm");
  pf::RunResult const l_run =
      run("@select #1\n-_XF_SetValue \"Tag:material\" PVC\n-_Save \"" + l_file + "\"\n-_Open \"" +
          l_file + "\"\n-_XF_GetValue <pick #1> _Enter \"Tag:material\"\n");
  EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
  EXPECT_EQ(printed(l_run), (std::vector<std::string>{"PVC"}));

  // Undo takes back this second write alone and returns to the text that came from the file, not
  // to an object without one.
  pf::RunResult const l_undo = run("@select #1\n-_XF_SetValue \"Tag:material\" Steel\n_Undo\n");
  EXPECT_EQ(l_undo.exitCode, 0) << allRecords(l_undo);
  EXPECT_EQ(stored(0, L"Tag:material"), "PVC");
}

// The copies that replace the objects take their serials in the order the objects were made,
// wherever the heap put them. Blocks of a point object's size, freed in order, are handed out
// again last first when freed memory is reused at once (the heap-reuse run of this case), so that
// the points made next lie in memory against the order they were made (enough blocks for the
// other allocations of that size on the way).
TEST_F(Values, SetValueCopiesTakeSerialsInTheOrderOfTheirObjects) {
  std::vector<void*> l_blocks;
  // All blocks are taken before the first is freed; freeing inside this loop could hand out the
  // same block again and again.
  for (int l_i = 0; l_i < 64; ++l_i) l_blocks.push_back(::operator new(sizeof(CRhinoPointObject)));
  for (void* const l_block : l_blocks) ::operator delete(l_block);
  std::vector<ON_UUID> l_ids;
  for (int l_i = 0; l_i < 3; ++l_i)
    l_ids.push_back(doc().AddPointObject(ON_3dPoint(l_i, 0, 0))->Attributes().m_uuid);
  pf::RunResult const l_run = run("@select all\n-_XF_SetValue \"Tag:code\" V\n");
  ASSERT_EQ(result(l_run), CRhinoCommand::success) << allRecords(l_run);
  std::vector<unsigned int> l_serials;
  // The ids survive the replacement and the serials do not, so each copy is found through the id
  // of its original, in the order of creation.
  for (ON_UUID const& l_id : l_ids) {
    CRhinoObject const* const l_copy = doc().LookupObject(l_id);
    ASSERT_TRUE(l_copy);
    l_serials.push_back(l_copy->RuntimeSerialNumber());
  }
  // The three points hold serials 1 to 3, so the copies get 4 to 6. Copies made in address order
  // could come out as 6, 5, 4.
  EXPECT_EQ(l_serials, (std::vector<unsigned int>{4, 5, 6}));
}

TEST_F(Values, SetValuesRunsOnlyFromScriptsAndNeedsThePage) {
  addObjects();
  pf::RunResult const l_typed = run("_XF_SetValues\n");
  EXPECT_EQ(result(l_typed), 3);
  EXPECT_TRUE(hasRecord(
      l_typed, "msgbox \"Alert\" \"This command is expected to be run only by script.\" OK -> OK"));
  // With the dash the command gets past the check for a script, then finds nothing to write and
  // returns 3 as well; only the message tells the two refusals apart.
  pf::RunResult const l_scripted = run("@select #1\n-_XF_SetValues _OldSelection=_Yes _Enter\n");
  EXPECT_EQ(result(l_scripted), 3);
  EXPECT_TRUE(hasRecord(l_scripted, "msgbox \"Alert\" \"No change to write.\" OK -> OK"))
      << allRecords(l_scripted);
}
