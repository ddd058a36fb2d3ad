// Links kept through the host's own commands: save and open, copy, the clipboard and paste,
// edits that would tear linked objects apart, and ends destroyed with their data.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pf::testing::HostTest;

// Runs host commands with a probe plug-in loaded and judges the links from the text it prints. A
// test passes a script to run or show; printed takes the texts out of the run's records,
// startingWith and contains pick lines from them, and the node lines are compared with the
// expected ones. The open model carries over from one run to the next, so a script can build on an
// earlier one, and -_New starts afresh. The comma expression here sets the plug-in during static
// initialisation, before the tests run.
bool const g_plugIns = (HostTest::setPlugIns({TW_LINK_PROBE}), true);

std::string const g_tearMessage =
    "You have tried to delete or transform a connected piping object without changing his "
    "neighbours.";
std::string const g_connectMessage = "An error occurred when trying to connect piping elements.";

class AssemblingHost : public HostTest {
 protected:
  // The printed texts of a run, in order.
  static std::vector<std::string> printed(pf::RunResult const& p_result) {
    std::vector<std::string> l_texts;
    for (std::string const& l_record : p_result.records) {
      // A printed text stands in its record after the word print and an opening quote, 7
      // characters in all. The closing quote is dropped below, and records without this part are
      // passed over.
      std::size_t const l_at = l_record.find("print \"");
      if (l_at == std::string::npos) continue;
      std::string l_text = l_record.substr(l_at + 7);
      if (!l_text.empty() && l_text.back() == '"') l_text.pop_back();
      l_texts.push_back(l_text);
    }
    return l_texts;
  }
  static std::vector<std::string> startingWith(std::vector<std::string> const& p_texts,
                                               std::string const& p_prefix) {
    std::vector<std::string> l_out;
    for (std::string const& l_text : p_texts)
      if (l_text.rfind(p_prefix, 0) == 0) l_out.push_back(l_text);
    return l_out;
  }
  static bool contains(std::vector<std::string> const& p_texts, std::string const& p_text) {
    for (std::string const& l_text : p_texts)
      if (l_text == p_text) return true;
    return false;
  }
  // Runs the script, then LP_Show; the shown lines.
  std::vector<std::string> show(std::string const& p_script,
                                std::vector<std::string>* p_printed = nullptr) {
    // A script that is not empty must end with a newline, or LP_Show would join its last command.
    // The result holds just the node lines; other output, such as error messages, comes back
    // through p_printed.
    pf::RunResult const l_result = run(p_script + "-LP_Show\n");
    EXPECT_EQ(0, l_result.exitCode);
    for (std::string const& l_error : l_result.errors) ADD_FAILURE() << l_error;
    std::vector<std::string> const l_texts = printed(l_result);
    if (p_printed) *p_printed = l_texts;
    return startingWith(l_texts, "node ");
  }

  // Three nodes of two ends in a chain: 0.1-1.0 and 1.1-2.0.
  static std::string chain() {
    return "-LP_Nodes 3 2\n"
           "-LP_Link 0 1 1 0\n"
           "-LP_Link 1 1 2 0\n";
  }
  static std::vector<std::string> chainShown() {
    // An end reads index[number]->opposite node.end. The number is 100 * node + end for newly made
    // nodes, and copies keep it, so 1[101] is end 1 of the original node 1 or of a copy of it.
    return {"node 0: 0[0]->free 1[1]->1.0", "node 1: 0[100]->0.1 1[101]->2.0",
            "node 2: 0[200]->1.1 1[201]->free"};
  }
};

TEST_F(AssemblingHost, ASavedModelReopensWithEveryLinkPaired) {
  std::string const l_path = temporaryFolder() + "/links.3dm";
  // A cycle as well as the chain: 2.1-0.0.
  std::vector<std::string> const l_before = show(chain() + "-LP_Link 2 1 0 0\n");
  ASSERT_EQ(3u, l_before.size());
  std::vector<std::string> l_printed;
  // The model is emptied between save and open, so the links shown can come only from the file.
  std::vector<std::string> const l_after =
      show("-_Save \"" + l_path + "\"\n-_New\n-_Open \"" + l_path + "\"\n-LP_State\n", &l_printed);
  EXPECT_EQ(l_before, l_after);
  EXPECT_FALSE(contains(l_printed, g_connectMessage));
  EXPECT_TRUE(contains(l_printed, "manipulated 0 registered 0 pending 0 clones 0"));
}

TEST_F(AssemblingHost, AModelOpenedWithoutTheOppositeOfAPairSaysSo) {
  // Node 2 deleted by a command that records nothing: node 1 still holds its end, so the saved
  // records name an object the file does not hold.
  std::string const l_path = temporaryFolder() + "/torn.3dm";
  std::vector<std::string> l_printed;
  std::vector<std::string> const l_shown =
      show(chain() + "-LP_Delete 2\n-_Save \"" + l_path + "\"\n-_New\n-_Open \"" + l_path +
               "\"\n-LP_State\n",
           &l_printed);
  // The pair of nodes 0 and 1 is restored although the other record fails, and the end towards the
  // missing node is free.
  EXPECT_EQ((std::vector<std::string>{"node 0: 0[0]->free 1[1]->1.0",
                                      "node 1: 0[100]->0.1 1[101]->free"}),
            l_shown);
  EXPECT_TRUE(contains(l_printed, g_connectMessage));
  EXPECT_TRUE(contains(l_printed, "manipulated 0 registered 0 pending 0 clones 0"));
}

TEST_F(AssemblingHost, SavingTwiceWritesTheSamePairs) {
  std::string const l_folder = temporaryFolder();
  show(chain() + "-_Save \"" + l_folder + "/a.3dm\"\n-_Save \"" + l_folder + "/b.3dm\"\n");
  // The first save uses up its registrations, so the second has to register the pairs again; its
  // file is the one opened.
  EXPECT_EQ(chainShown(), show("-_New\n-_Open \"" + l_folder + "/b.3dm\"\n"));
}

TEST_F(AssemblingHost, CopiesInsideTheModelAreLinkedToEachOther) {
  // Nodes 0 and 1 copied: the copies (3 and 4) are linked to each other; 4's copy of the end
  // towards 2 stays free, and the originals keep their links.
  std::vector<std::string> const l_shown =
      show(chain() + "-LP_Select 0 1 _Enter\n_Copy 0,0,0 0,5,0 _Enter\n");
  std::vector<std::string> l_expected = chainShown();
  l_expected.push_back("node 3: 0[0]->free 1[1]->4.0");
  l_expected.push_back("node 4: 0[100]->3.1 1[101]->free");
  EXPECT_EQ(l_expected, l_shown);
}

TEST_F(AssemblingHost, ACopyOfOneEndIsFree) {
  std::vector<std::string> const l_shown =
      show(chain() + "-LP_Select 2 _Enter\n_Copy 0,0,0 0,5,0 _Enter\n");
  ASSERT_EQ(4u, l_shown.size());
  // The numbers 200 and 201 mark the copy of node 2. Its end 0 is free, although the original's is
  // linked to 1.1, because node 1 was not copied with it.
  EXPECT_EQ("node 3: 0[200]->free 1[201]->free", l_shown[3]);
  EXPECT_EQ(chainShown()[2], l_shown[2]);
}

TEST_F(AssemblingHost, PastedObjectsAreLinkedAgainSilently) {
  std::vector<std::string> l_printed;
  // Nodes 0 and 1 to the clipboard, pasted: their pair is restored, the pair of 1 with 2 (not
  // copied) is not, and that is no error.
  std::vector<std::string> const l_shown =
      show(chain() + "-LP_Select 0 1 _Enter\n_CopyToClipboard\n_Paste\n-LP_State\n", &l_printed);
  std::vector<std::string> l_expected = chainShown();
  l_expected.push_back("node 3: 0[0]->free 1[1]->4.0");
  l_expected.push_back("node 4: 0[100]->3.1 1[101]->free");
  EXPECT_EQ(l_expected, l_shown);
  EXPECT_FALSE(contains(l_printed, g_connectMessage));
  EXPECT_TRUE(contains(l_printed, "manipulated 0 registered 0 pending 0 clones 0"));
}

TEST_F(AssemblingHost, PastedIntoAnotherModel) {
  std::vector<std::string> const l_shown =
      show(chain() + "-LP_Select 0 1 2 _Enter\n_CopyToClipboard\n-_New\n_Paste\n_Paste\n");
  // The first paste gives nodes 0 to 2, the second 3 to 5, linked among themselves. Both start
  // from the same copied identifiers, and the first duplicate given for an identifier wins, so
  // those of the first paste must be forgotten before the second.
  std::vector<std::string> l_expected = chainShown();
  l_expected.push_back("node 3: 0[0]->free 1[1]->4.0");
  l_expected.push_back("node 4: 0[100]->3.1 1[101]->5.0");
  l_expected.push_back("node 5: 0[200]->4.1 1[201]->free");
  EXPECT_EQ(l_expected, l_shown);
}

TEST_F(AssemblingHost, EditsThatTearLinkedObjectsApartAreUndone) {
  struct Row {
    char const* name;
    std::string edit;
    bool refused;
    std::vector<std::string> shown;
  };
  // An edit is refused when it leaves part of the connected chain unchanged, and the model must
  // then look as before. Changing all three nodes passes, even selected as 2 0 1.
  std::vector<Row> const l_rows = {
      {"moving one end of a pair", "-LP_Select 0 _Enter\n_Move 0,0,0 1,1,0\n", true, chainShown()},
      {"moving the middle of the chain", "-LP_Select 1 _Enter\n_Rotate 0,0,0 30\n", true,
       chainShown()},
      {"deleting one end of a pair", "-LP_Select 2 _Enter\n-_Delete\n", true, chainShown()},
      {"moving the whole chain", "-LP_Select 0 1 2 _Enter\n_Move 0,0,0 1,1,0\n", false,
       chainShown()},
      {"deleting the whole chain", "-LP_Select 2 0 1 _Enter\n-_Delete\n", false, {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n");
    std::vector<std::string> l_printed;
    std::vector<std::string> const l_shown = show(chain() + l_row.edit + "-LP_State\n", &l_printed);
    EXPECT_EQ(l_row.refused, contains(l_printed, g_tearMessage));
    EXPECT_EQ(l_row.shown, l_shown);
    // The prefix stops before the clones count, so that count is not checked here.
    EXPECT_EQ(1u, startingWith(l_printed, "manipulated 0 registered 0 pending 0 ").size());
  }
}

TEST_F(AssemblingHost, DestroyingAnEndUnlinksItsOpposite) {
  // Shown node numbers are places, not identities: the former node 2 moves up to 1, and its
  // numbers 200 and 201 still tell it apart.
  std::vector<std::string> const l_shown = show(chain() + "-LP_Detach 1\n");
  // Node 1 lost its data: the nodes left are the former 0 and 2, both free.
  EXPECT_EQ((std::vector<std::string>{"node 0: 0[0]->free 1[1]->free",
                                      "node 1: 0[200]->free 1[201]->free"}),
            l_shown);
}

TEST_F(AssemblingHost, ADocumentClosedWithACopyWaitingForItsOppositeLeavesNothingBehind) {
  // The copy of node 0 waits for a copy of node 1 that never comes; the document closes; in
  // the next one a pair is copied normally.
  std::vector<std::string> l_printed;
  std::vector<std::string> const l_shown =
      show(chain() + "-LP_Select 0 _Enter\n_Copy 0,0,0 0,5,0 _Enter\n-_New\n-LP_State\n" + chain() +
               "-LP_Select 0 1 _Enter\n_Copy 0,0,0 0,5,0 _Enter\n",
           &l_printed);
  // LP_State runs right after -_New, so the waiting copy must have left the clone index with its
  // document.
  EXPECT_TRUE(contains(l_printed, "manipulated 0 registered 0 pending 0 clones 0"));
  ASSERT_EQ(5u, l_shown.size());
  EXPECT_EQ("node 3: 0[0]->free 1[1]->4.0", l_shown[3]);
}

// The events a linked pair goes through: what the link bookkeeping relies on, in order.
TEST_F(AssemblingHost, EventOrdersForALinkedPair) {
  std::string const l_path = temporaryFolder() + "/pair.3dm";
  struct Row {
    char const* name;
    std::string script;
    std::vector<std::string> events;
  };
  // In the save, the second object still reports 1 registered, as both hold ends of the same pair.
  // In the move, the first replacement leaves its opposite pending (1) and the second clears it
  // (0). In the open and the paste, the records come after the objects they name, so the lookup
  // can find them.
  std::vector<Row> const l_rows = {
      {"save: every object's data, then the records",
       "-_Save \"" + l_path + "\"\n",
       {"begin Save", "write data, registered 1", "write data, registered 1", "write records 1",
        "end Save, manipulated 0"}},
      {"open: every object read and added, then the records, then the end of the open",
       "-_Open \"" + l_path + "\"\n",
       {"begin Open", "read data", "add", "read data", "add", "read records 1",
        "end open, restored all", "end Open, manipulated 0"}},
      {"move of the pair: each replaced object deleted once",
       "-LP_Select 0 1 _Enter\n_Move 0,0,0 0,1,0\n",
       {"begin Move", "replace", "delete, manipulated 1", "add", "replace", "delete, manipulated 0",
        "add", "end Move, manipulated 0"}},
      {"paste: the objects added under new ids before the records are read",
       "-LP_Select 0 1 _Enter\n_CopyToClipboard\n_Paste\n",
       {"begin CopyToClipboard", "write data, registered 1", "write data, registered 1",
        "write records 1", "end CopyToClipboard, manipulated 0", "begin Paste", "read data",
        "add pasted under a new id", "read data", "add pasted under a new id", "read records 1",
        "end open, restored all", "end Paste, manipulated 0"}},
  };
  // The rows build on each other: the second opens the file the first saved, the third moves what
  // was opened, and the paste adds nodes 2 and 3 seen at the end.
  run("-LP_Nodes 2 2\n-LP_Link 0 1 1 0\n");
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_result = run("-LP_Trace 1\n" + l_row.script + "-LP_Trace 0\n");
    EXPECT_EQ(0, l_result.exitCode);
    std::vector<std::string> l_events;
    // Events that name an LP_ command, such as the trace switch, are not part of the order
    // checked. 6 is the length of the prefix with its space.
    for (std::string const& l_text : startingWith(printed(l_result), "event "))
      if (l_text.find("LP_") == std::string::npos) l_events.push_back(l_text.substr(6));
    EXPECT_EQ(l_row.events, l_events);
  }
  EXPECT_EQ((std::vector<std::string>{
                "node 0: 0[0]->free 1[1]->1.0", "node 1: 0[100]->0.1 1[101]->free",
                "node 2: 0[0]->free 1[1]->3.0", "node 3: 0[100]->2.1 1[101]->free"}),
            show(""));
}

}  // namespace
