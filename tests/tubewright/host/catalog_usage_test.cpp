// A model of pipes, elbows and components saved on the sample catalog, reopened by twhost with
// the configuration pointing at a changed copy of that catalog: what the update-actions dialog
// offers, and what each answer does to the document, the saved files and the catalog's files.
#include <platform/testing/fixture.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <boost/algorithm/string/replace.hpp>
#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

namespace fs = boost::filesystem;
using twtest::fileText;

// The sample with DN 175 (NPS 7) and its ASME/Sch40 pipe, which the model uses.
std::string const g_size175 =
    "      <item NPS=\"7\" OD=\"193.7\" thickness=\"7.5 mm\"><attribute name=\"schedule\" "
    "value=\"40\"/></item>\n";
// Edits the catalog in place, so call it on a copy and before the host reads it. Both inserts are
// plain text searches; the new row lands directly in front of the DN 200 one, which keeps the
// sizes in ascending order there.
void addSize(fs::path const& p_catalog) {
  auto const insert = [&](std::string const& p_file, std::string const& p_before,
                          std::string const& p_line) {
    std::string l_text = fileText(p_catalog / p_file);
    std::size_t const l_at = l_text.find(p_before);
    // A failed ASSERT returns from this lambda alone: the file stays as it was, but addSize goes
    // on with its next insert.
    ASSERT_NE(l_at, std::string::npos) << p_file;
    l_text.insert(l_at, p_line);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // anything reads the file again.
    std::ofstream((p_catalog / p_file).string()) << l_text;
  };
  insert("nominal-sizes.xml", "  <item NPS=\"8\" DN=\"200\"/>", "  <item NPS=\"7\" DN=\"175\"/>\n");
  insert("pipe/pipe-classes.xml", "      <item NPS=\"8\" OD", g_size175);
}

// A text change in a file of a catalog copy.
// The first "from" after the first "after" becomes "to".
struct Edit {
  std::string file;
  std::string from;
  std::string to;
  // Text that narrows the search when "from" occurs several times. The search begins where this
  // text begins, not behind it, so "from" may overlap it. When it is left out, the search covers
  // the file from its start.
  std::string after = {};
};

// One run of twhost: its records (without indentation), printed lines and exit status.
struct HostRun {
  std::vector<std::string> records;
  // Carries the same records, wrapped in the type that the shared printedLines helper takes. Its
  // other fields are not filled in here, so read the exit status from the field below.
  pf::RunResult result;
  int status = 0;
  // The unfiltered output with indentation and "item" lines, kept as the message for failed
  // checks.
  std::string transcript;

  bool has(std::string const& p_text) const { return count(p_text) != 0; }
  // Counts records that contain the text anywhere, not occurrences: a record holding it twice
  // counts once. A short text can also match longer records, so give enough of the line to be
  // unambiguous.
  std::size_t count(std::string const& p_text) const {
    return std::count_if(records.begin(), records.end(), [&](std::string const& l_record) {
      return l_record.find(p_text) != std::string::npos;
    });
  }
  std::vector<std::string> printed(std::string const& p_prefix) const {
    return twtest::printedLines(result, p_prefix);
  }
};

// The drawing is made once for the suite and then only read. Each table row works on its own
// changed copy of the catalog while opening the one shared model, so no script may save over that
// model.
class CatalogUsageTest : public ::testing::Test {
 protected:
  // The catalog the model is drawn on and the model: a run of three pipes and two LR elbows of
  // DN 50, a pipe of DN 175, two equal tees and a ball valve of DN 80, saved whole and, every
  // object selected, exported.
  static void SetUpTestSuite() {
    s_base = twtest::copySample();
    // Must come before the host run, because the script draws a DN 175 pipe that the plain sample
    // does not have.
    addSize(s_base);
    s_model = (s_base / "model.3dm").string();
    s_selected = (s_base / "selected.3dm").string();
    HostRun const l_drawn = runOn(
        s_base,
        "-_PF_BuildRun 0 \"ASME/Sch40\" \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 0 0 4 0,0,0 "
        "1000,0,0 1000,1000,0 2000,1000,0\n"
        "-_PF_BuildRun 0 \"ASME/Sch40\" \"CurvatureFactor:1.5xDN:ASME/Sch40\" 175 0 0 0 2 0,6000,0 "
        "1000,6000,0\n"
        "-_TWP_ImportComponent \"Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_\" 0,3000,0\n"
        "-_TWP_ImportComponent \"Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_\" 500,3000,0\n"
        "-_TWP_ImportComponent \"Valves/Ball/ND80-ND80-1_-1\" 0,4000,0\n-PF_Network\n"
        "-_Save \"" +
            s_model + "\"\n@select all\n-_Export \"" + s_selected + "\" _Enter\n");
    // Keeps the listing of the freshly drawn model as the reference that later rows compare their
    // networks with.
    s_network = new std::vector<std::string>(l_drawn.printed(""));
    EXPECT_EQ(l_drawn.status, 0) << l_drawn.transcript;
    // Connection circles expected: four pipes and two elbows with two ends each give 12, two tees
    // with three ports give 6, and the valve adds 2, so 20 in all.
    EXPECT_EQ(l_drawn.printed("  cc").size(), 2u * 6u + 3u * 2u + 2u) << l_drawn.transcript;
  }
  static void TearDownTestSuite() {
    boost::system::error_code l_error;
    fs::remove_all(s_base, l_error);
    delete s_network;
  }
  // Runs after the whole table, so the copies of all rows exist side by side until then. The error
  // code overload keeps a folder that cannot be removed from throwing.
  void TearDown() override {
    boost::system::error_code l_error;
    for (fs::path const& l_folder : a_folders) fs::remove_all(l_folder, l_error);
  }

  // twhost on the catalog folder with the script, lenient: a refused answer is recorded and the
  // run goes on.
  static HostRun runOn(fs::path const& p_catalog, std::string const& p_script) {
    HostRun l_run;
    l_run.transcript = twtest::runTwhost(p_catalog, p_script, "", l_run.status, "--lenient");
    std::istringstream l_lines(l_run.transcript);
    for (std::string l_line; std::getline(l_lines, l_line);) {
      // For a line of blanks alone the search yields npos, and erasing from 0 with that length
      // empties the line, so it stays as an empty record.
      l_line.erase(0, l_line.find_first_not_of(' '));
      // The prefix test comes after the trimming, so indented "item" lines are dropped too. They
      // remain in the transcript.
      if (l_line.rfind("item ", 0) != 0) l_run.records.push_back(l_line);
    }
    l_run.result.records = l_run.records;
    return l_run;
  }

  // A copy of the model's catalog with the edits.
  fs::path changedCopy(std::vector<Edit> const& p_edits) {
    fs::path const l_copy = twtest::copyCatalog(s_base);
    // Registered before the edits, so the folder is removed at the end even when an edit does not
    // find its text.
    a_folders.push_back(l_copy);
    // The home folder came from the run that drew the model and holds the host's profile; without
    // it a row does not inherit settings from that run. The two model files go as well, since the
    // scripts open those in the base folder.
    fs::remove_all(l_copy / "home");
    fs::remove(l_copy / "model.3dm");
    fs::remove(l_copy / "selected.3dm");
    for (Edit const& l_edit : p_edits) {
      // The file is read anew for each edit, so several edits of one file build on each other, as
      // with the tee and the valve in components.xml.
      std::string l_text = fileText(l_copy / l_edit.file);
      std::size_t const l_after = l_text.find(l_edit.after);
      // A missing "after" text passes npos on, so one check below covers both searches.
      std::size_t const l_at =
          l_after == std::string::npos ? l_after : l_text.find(l_edit.from, l_after);
      // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The guard on
      // the next line is therefore needed: replacing at npos would throw.
      EXPECT_NE(l_at, std::string::npos) << l_edit.file << ": " << l_edit.from;
      if (l_at != std::string::npos) l_text.replace(l_at, l_edit.from.size(), l_edit.to);
      std::ofstream((l_copy / l_edit.file).string()) << l_text;
    }
    return l_copy;
  }

  // Each circle of a network listing as its place, size and whether it is linked; every link
  // must be met from both sides.
  static std::vector<std::string> joints(std::vector<std::string> const& p_printed) {
    std::vector<std::string> l_joints;
    std::vector<std::pair<std::string, std::string>> l_links;
    std::string l_element;
    for (std::string const& l_line : p_printed) {
      if (l_line.rfind("element #", 0) == 0) {
        // Takes the serial with its number sign, the same form in which a circle line names its
        // partner: "element #12 pipe layer 1" gives "#12".
        l_element = l_line.substr(8, l_line.find(' ', 8) - 8);
        continue;
      }
      if (l_line.rfind("  cc ", 0) != 0) continue;
      // The circle's index follows the five characters of "  cc ". In "  cc 1 (2000,75,0)[0,1,0]
      // ND50 #3 0" the place starts at 7, the blank behind the size is at 30 and the partner is
      // "#3 0".
      std::size_t const l_index = 5;
      std::size_t const l_place = l_line.find(' ', l_index) + 1;
      std::size_t const l_size = l_line.find(' ', l_line.find(' ', l_place) + 1);
      std::string const l_partner = l_line.substr(l_size + 1);
      // Serials and circle indexes are left out on purpose: a rebuilt object has a new serial, yet
      // its circles must compare equal. The example gives "(2000,75,0)[0,1,0] ND50 linked".
      l_joints.push_back(l_line.substr(l_place, l_size - l_place) +
                         (l_partner == "free" ? " free" : " linked"));
      if (l_partner != "free")
        l_links.emplace_back(l_element + " " + l_line.substr(l_index, l_place - 1 - l_index),
                             l_partner);
    }
    // The pairs can be checked only after the whole listing is read, as a partner may be listed
    // later. If circle 1 of #2 names "#3 0", the pair from "#3 0" back to "#2 1" must be there.
    for (auto const& l_link : l_links)
      EXPECT_NE(
          std::find(l_links.begin(), l_links.end(), std::make_pair(l_link.second, l_link.first)),
          l_links.end())
          << l_link.first << " -> " << l_link.second;
    // Sorting makes the result independent of the order in which the elements are listed; circles
    // with the same text stay as separate entries.
    std::sort(l_joints.begin(), l_joints.end());
    return l_joints;
  }

  // GoogleTest records no part for an EXPECT that holds, so a higher number after a check means
  // that it failed. Needs a running test, so it cannot be used in the suite's set-up.
  static int failures() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  }

  static inline fs::path s_base;
  static inline std::string s_model;
  static inline std::string s_selected;
  // Owned by the suite: allocated in its set-up and deleted in its tear-down.
  static inline std::vector<std::string>* s_network = nullptr;

 private:
  std::vector<fs::path> a_folders;
};

// Only the outside diameter changes. With the wall of 3.91 the bore follows from it: 60.3 - 2 x
// 3.91 = 52.48 for the model's pipe and 61 - 2 x 3.91 = 53.18 for the changed catalog's.
Edit const g_od{"pipe/pipe-classes.xml", "<item NPS=\"2\" OD=\"60.3\"",
                "<item NPS=\"2\" OD=\"61\""};
// DN 50 stays and its NPS alone changes, so the pipe row has to be renamed with it; the row using
// this edit does so in a second one.
Edit const g_nps{"nominal-sizes.xml", "<item NPS=\"2\" DN=\"50\"/>",
                 "<item NPS=\"2 1/8\" DN=\"50\"/>"};
// The branch port of the equal tee moved from 64 to 70 along its axis.
Edit const g_aster{
    "components/components.xml",
    "<x>0.00000000000000000e+00</x>\n\t\t\t\t\t\t\t\t\t\t<y>6.40000000000000000e+01</y>",
    "<x>0.00000000000000000e+00</x>\n\t\t\t\t\t\t\t\t\t\t<y>7.00000000000000000e+01</y>",
    "<a_id>Tees/Equal/"};
// The first port of the DN 80 ball valve moved from -101.5 to -110 along its axis.
Edit const g_valve{"components/components.xml", "<x>-1.01500000000000000e+02</x>",
                   "<x>-1.10000000000000000e+02</x>", "<a_id>Valves/Ball/ND80"};
// Ends with a blank so that the recorded steps can be appended. A refused click is not among those
// steps, so "click 11042 -> ok" directly behind this text also shows that the other click did not
// take effect.
std::string const g_dialog = "dialog 11011 \"Choose update actions\" ";
// Update model does not rebuild while the file is opened. It posts this command, so a row that
// expects rebuilt objects must run another plug-in command or TW_RunPostedCommands first.
std::string const g_posted = "The command 'TW_UpdateFromCatalogs' has been posted.";

// The answers are queued in the script ahead of the command that raises the dialogs and are used
// up in order. The checks run after the host has ended, so they see the final state of the files.
TEST_F(CatalogUsageTest, ReopenedAgainstChangedCatalogs) {
  struct Row {
    char const* name;
    std::vector<Edit> edits;
    // After "@answer" lines: $M the model, $S the exported selection, $C the catalog copy.
    std::string script;
    // An ASSERT inside a check ends that check alone; the loop still does its common checks and
    // goes on to the next row.
    std::function<void(HostRun const&, fs::path const&)> check;
    // Paths relative to the copy. A plain file where a folder is needed makes writing below it
    // fail: with "blocked/pipe" a file, "blocked/pipe/pipe-classes.xml" cannot be created.
    std::vector<char const*> plainFiles = {};  // made in the copy before the run, over folders
  };
  Row const l_rows[] = {
      {"an equal catalog: no dialog, an import shows none either",
       {},
       "-_Open \"$M\"\n-_Import \"$M\" _Enter\n",
       [](HostRun const& p_run, fs::path const&) {
         // One read by Open and one by Import.
         EXPECT_EQ(p_run.count("read " + s_model + " ok"), 2u);
         EXPECT_FALSE(p_run.has(g_dialog));
         EXPECT_FALSE(p_run.has("msgbox"));
       }},
      {"the exported selection holds keys only: it takes the changed catalog's pipe; an import "
       "of the whole model shows no dialog either",
       {g_od},
       "-_Open \"$S\"\n-_TWP_Pipe \"ASME/Sch40\" 50\n-_Import \"$M\" _Enter\n",
       [](HostRun const& p_run, fs::path const&) {
         EXPECT_TRUE(p_run.has("read " + s_selected + " ok"));
         EXPECT_TRUE(p_run.has("read " + s_model + " ok"));
         EXPECT_FALSE(p_run.has(g_dialog));
         EXPECT_EQ(p_run.printed("pipe "),
                   std::vector<std::string>{"pipe ASME/Sch40 50 61 53.18 3.91"});
       }},
      {"a new DN offers Update catalog, not Update model; the catalog files take it",
       {{"nominal-sizes.xml", "  <item NPS=\"7\" DN=\"175\"/>\n", ""},
        {"pipe/pipe-classes.xml", g_size175, ""}},
       "@answer dialog 11011 click 11041 click 11042 ok\n-_Open \"$M\"\n",
       [](HostRun const& p_run, fs::path const& p_copy) {
         // The first click of the answer is refused and the run, being lenient, goes on with the
         // second. One answer thus shows that one action is missing and the other available.
         EXPECT_TRUE(p_run.has("refused click 11041 \"Choose update actions\""));
         EXPECT_TRUE(p_run.has(g_dialog + "click 11042 -> ok"));
         EXPECT_FALSE(p_run.has(g_posted));
         EXPECT_NE(fileText(p_copy / "nominal-sizes.xml").find("DN=\"175\""), std::string::npos);
         // The sample's row starts with NPS, so a row starting with DN was written by the update.
         EXPECT_NE(fileText(p_copy / "pipe" / "pipe-classes.xml").find("<item DN=\"175\" OD="),
                   std::string::npos);
       }},

      {"another NPS of a known DN offers Update model, not Update catalog",
       {g_nps, {"pipe/pipe-classes.xml", "<item NPS=\"2\" OD", "<item NPS=\"2 1/8\" OD"}},
       "@answer dialog 11011 click 11042 click 11041 ok\n-_Open \"$M\"\n",
       [](HostRun const& p_run, fs::path const& p_copy) {
         EXPECT_TRUE(p_run.has("refused click 11042 \"Choose update actions\""));
         EXPECT_TRUE(p_run.has(g_dialog + "click 11041 -> ok"));
         EXPECT_EQ(p_run.count(g_posted), 1u);
         EXPECT_NE(fileText(p_copy / "nominal-sizes.xml").find(g_nps.to), std::string::npos);
       }},
      {"a component whose aster frame differs offers no Update model; Update catalog exports it",
       {g_aster},
       "@answer dialog 11011 click 11041 click 11042 ok\n-_Open \"$M\"\n",
       [](HostRun const& p_run, fs::path const& p_copy) {
         EXPECT_TRUE(p_run.has("refused click 11041 \"Choose update actions\""));
         EXPECT_TRUE(p_run.has(g_dialog + "click 11042 -> ok"));
         EXPECT_FALSE(p_run.has(g_posted));
         std::string const l_catalog = fileText(p_copy / "components" / "components.xml");
         // Both directions matter: the model's port at 64 is back and the changed one at 70 is
         // gone.
         EXPECT_NE(l_catalog.find(g_aster.from), std::string::npos);
         EXPECT_EQ(l_catalog.find(g_aster.to), std::string::npos);
         // Exported beside the catalog files, then put in place with them.
         EXPECT_TRUE(p_run.has(
             "write " +
             (p_copy / "components" / "catalog.staging" / "1" / "ND50-ND50-ND50-2_180_90_0_0_.3dm")
                 .string() +
             " ok"));
         EXPECT_TRUE(fs::exists(p_copy / "components" / "Tees" / "Equal" /
                                "ND50-ND50-ND50-2_180_90_0_0_.3dm"));
       }},
      {"Update catalog whose shape export fails: the component is recorded, and its shape "
       "written again before the next plug-in command",
       {g_aster},
       "@answer dialog 11011 click 11042 ok\n@hook Export fail\n-_Open \"$M\"\n-_TW_CC_Save\n",
       [](HostRun const& p_run, fs::path const& p_copy) {
         // Exported beside the catalog files, then put in place with them.
         std::string const l_write =
             "write " +
             (p_copy / "components" / "catalog.staging" / "1" / "ND50-ND50-ND50-2_180_90_0_0_.3dm")
                 .string() +
             " ok";
         EXPECT_EQ(p_run.count("end Export failure"), 1u);
         EXPECT_EQ(p_run.count("The command 'TW_CC_ExportMissingShapes' has been posted."), 1u);
         // Splits the records where the save command begins. One write must lie before that point,
         // from the update during opening, and one after it, from the retry; a total of two would
         // not show this.
         auto const l_save =
             std::find(p_run.records.begin(), p_run.records.end(), "begin TW_CC_Save scripted");
         ASSERT_NE(l_save, p_run.records.end());
         EXPECT_EQ(std::count(p_run.records.begin(), l_save, l_write), 1);
         EXPECT_EQ(std::count(l_save, p_run.records.end(), l_write), 1);
         EXPECT_TRUE(p_run.has("end TW_CC_Save success"));
       }},
      {"a changed pipe OD, Update model: the model opens unchanged and is rebuilt by the next "
       "plug-in command",
       {g_od},
       "@answer dialog 11011 click 11041 ok\n-_Open \"$M\"\n-_TWP_Pipe \"ASME/Sch40\" 50\n"
       "-PF_Network\n-_TW_About\n-_TWP_Pipe \"ASME/Sch40\" 50\n-PF_Network\n"
       "-_Save \"$C/updated.3dm\"\n-_Open \"$C/updated.3dm\"\n",
       [](HostRun const& p_run, fs::path const&) {
         EXPECT_EQ(p_run.count(g_posted), 1u);
         // The script opens two files. The second is the model saved after the rebuild, and it
         // must raise no dialog.
         EXPECT_EQ(p_run.count(g_dialog), 1u) << "the updated model equals the catalog";
         // The order counts: the first pipe is asked for before TW_About and still has the model's
         // measures, the second has the catalog's.
         EXPECT_EQ(p_run.printed("pipe "),
                   (std::vector<std::string>{"pipe ASME/Sch40 50 60.3 52.48 3.91",
                                             "pipe ASME/Sch40 50 61 53.18 3.91"}));
         std::vector<std::string> const l_printed = p_run.printed("");
         // The listings before and after TW_About: the second pipe's line begins the second.
         auto const l_pipe = [](std::string const& p) { return p.rfind("pipe ", 0) == 0; };
         auto l_about = std::find_if(l_printed.begin(), l_printed.end(), l_pipe);
         ASSERT_NE(l_about, l_printed.end());
         // Starts one past the first match; otherwise the same line would be found again and the
         // first listing would be empty.
         l_about = std::find_if(l_about + 1, l_printed.end(), l_pipe);
         ASSERT_NE(l_about, l_printed.end());
         std::vector<std::string> const l_before(l_printed.begin(), l_about);
         std::vector<std::string> const l_after(l_about, l_printed.end());
         EXPECT_EQ(joints(l_before), joints(*s_network));
         // A larger outside diameter moves no pipe end, so the rebuilt network must have the same
         // circles and links as the drawn one.
         EXPECT_EQ(joints(l_after), joints(*s_network));
         // Every pipe and elbow is a new object.
         for (std::string const& l_line : l_after) {
           // The blanks around the words pick element lines such as "element #5 pipe layer 1" and
           // pass over the "pipe ASME/Sch40" line, which begins with the word.
           bool const l_rebuilt = l_line.find(" pipe ") != std::string::npos ||
                                  l_line.find(" elbow ") != std::string::npos;
           // An element line contains the serial, so finding the same line in the first listing
           // would mean that the object had been kept.
           EXPECT_TRUE(!l_rebuilt ||
                       std::find(l_before.begin(), l_before.end(), l_line) == l_before.end())
               << l_line;
         }
         EXPECT_FALSE(p_run.has("msgbox \"Alert\" \"Assertion"));
         EXPECT_FALSE(p_run.has("not been reconnected"));
       }},
      {"a changed pipe OD, Update catalog: the file takes the model's pipe",
       {g_od},
       "@answer dialog 11011 click 11042 ok\n-_Open \"$M\"\n",
       [](HostRun const& p_run, fs::path const& p_copy) {
         EXPECT_FALSE(p_run.has(g_posted));
         std::string const l_pipes = fileText(p_copy / "pipe" / "pipe-classes.xml");
         // The update writes metres: the model's 60.3 mm becomes 0.0603 m.
         EXPECT_NE(l_pipes.find("<item DN=\"50\" OD=\"0.0603 m\""), std::string::npos) << l_pipes;
       }},
      {"the update-actions dialog cancelled: the question ends, nothing is updated",
       {g_od},
       "@answer dialog 11011 cancel\n@answer dialog 11011 click 11041 ok\n-_Open \"$M\"\n",
       [](HostRun const& p_run, fs::path const&) {
         EXPECT_TRUE(p_run.has(g_dialog + "-> cancel"));
         // The second answer is there to catch a repeated dialog: had the question been asked
         // again, this click would have been recorded.
         EXPECT_FALSE(p_run.has(g_dialog + "click 11041 -> ok"));
         EXPECT_EQ(p_run.count(g_posted), 0u);
       }},
      {"Create catalog: the folder dialog starts at the configuration's folder, cancelled shows "
       "the dialog again; the new folder holds what the model used and stays in use",
       {g_od},
       "@answer dialog 11011 click 11043 ok\n@answer folder cancel\n"
       "@answer dialog 11011 click 11043 ok\n@answer folder \"$C/new\"\n-_Open \"$M\"\n-_New\n"
       "-_TWP_ImportComponent \"Valves/Ball/ND80-ND80-1_-1\" 0,0,0\n",
       [](HostRun const& p_run, fs::path const& p_copy) {
         EXPECT_TRUE(p_run.has("folder \"" + p_copy.string() + "\" -> cancel"));
         EXPECT_EQ(p_run.count(g_dialog), 2u);
         EXPECT_FALSE(p_run.has(g_posted));
         fs::path const l_new = p_copy / "new";
         for (char const* l_file : {"catalog.xml", "nominal-sizes.xml", "pipe/pipe-classes.xml",
                                    "elbow/elbow-classes.xml", "components/components.xml",
                                    "components/Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_.3dm",
                                    "components/Valves/Ball/ND80-ND80-1_-1.3dm"})
           EXPECT_TRUE(fs::exists(l_new / l_file)) << l_file;
         // The model has a ball valve of DN 80 but none of DN 50, so this shape must not be
         // exported. The checks for DN 15, EN10220 and Gate150 below likewise look for entries the
         // model does not use.
         EXPECT_FALSE(fs::exists(l_new / "components" / "Valves" / "Ball" / "ND50-ND50-1_-1.3dm"));
         std::string const l_sizes = fileText(l_new / "nominal-sizes.xml");
         EXPECT_EQ(l_sizes.find("DN=\"15\""), std::string::npos) << l_sizes;
         EXPECT_NE(l_sizes.find("DN=\"175\""), std::string::npos) << l_sizes;
         EXPECT_EQ(fileText(l_new / "pipe" / "pipe-classes.xml").find("EN10220"),
                   std::string::npos);
         std::string const l_components = fileText(l_new / "components" / "components.xml");
         EXPECT_NE(l_components.find("<a_id>Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_</a_id>"),
                   std::string::npos);
         EXPECT_EQ(l_components.find("Gate150"), std::string::npos);
         // The import comes after New, with the model closed, so reading the shape from the new
         // folder shows that the configuration still points there.
         EXPECT_TRUE(p_run.has(
             "read " + (l_new / "components" / "Valves" / "Ball" / "ND80-ND80-1_-1.3dm").string() +
             " ok"));
       }},
      {"Create catalog into a folder whose file cannot be written: alerted, the designer chooses "
       "again",
       {g_od},
       "@answer dialog 11011 click 11043 ok\n@answer folder \"$C/blocked\"\n"
       "@answer dialog 11011 click 11043 ok\n@answer folder \"$C/new\"\n-_Open \"$M\"\n",
       [](HostRun const& p_run, fs::path const& p_copy) {
         EXPECT_EQ(p_run.count("msgbox \"Alert\""), 1u);
         EXPECT_TRUE(p_run.has((p_copy / "blocked" / "pipe" / "pipe-classes.xml").string()));
         EXPECT_EQ(p_run.count(g_dialog), 2u);
         EXPECT_TRUE(fs::exists(p_copy / "new" / "pipe" / "pipe-classes.xml"));
       },
       {"blocked/pipe"}},
      {"Update catalog of two components whose shape files cannot be written: one alert lists "
       "both",
       {g_aster, g_valve},
       "@answer dialog 11011 click 11042 ok\n-_Open \"$M\"\n",
       [](HostRun const& p_run, fs::path const& p_copy) {
         // The total includes the alert below that names both components.
         EXPECT_EQ(p_run.count("msgbox \"Alert\""), 3u);
         EXPECT_TRUE(p_run.has((p_copy / "components" / "Tees" / "Equal").string()));
         EXPECT_TRUE(p_run.has((p_copy / "components" / "Valves" / "Ball").string()));
         EXPECT_TRUE(
             p_run.has("msgbox \"Alert\" \"The update of the following components "
                       "failed:\\n\\t- Tees/Equal:ND50-ND50-ND50-2_180_90_0_0_,\\n\\t- "
                       "Valves/Ball:ND80-ND80-1_-1.\" OK -> OK"));
         // The catalog is saved anyway.
         EXPECT_EQ(fileText(p_copy / "components" / "components.xml").find(g_valve.to),
                   std::string::npos);
       },
       {"components/Tees", "components/Valves"}},
      {"Details lists the missing items of each kind: a pipe as (class id, size)",
       {{"nominal-sizes.xml", "  <item NPS=\"7\" DN=\"175\"/>\n", ""},
        {"pipe/pipe-classes.xml", g_size175, ""}},
       "@answer dialog 11011 click 11044 click 11042 ok\n"
       "@answer dialog 11008 tree 11014 \"nominal diameters/missing/175\" tree 11014 "
       "\"pipe classes/missing/(ASME/Sch40, DN175)\" ok\n-_Open \"$M\"\n",
       [](HostRun const& p_run, fs::path const&) {
         EXPECT_TRUE(p_run.has(
             "dialog 11008 \"Difference details\" tree 11014 \"nominal diameters/missing/175\" "
             "tree 11014 \"pipe classes/missing/(ASME/Sch40, DN175)\" -> ok"));
         // A tree path that did not exist would be refused, so this also proves that both entries
         // were offered.
         EXPECT_FALSE(p_run.has("refused"));
       }},
      {"TW_UpdateFromCatalogs with nothing recorded: the hidable alert, silenced",
       {},
       "@answer dialog 2000 check 2001 ok\n-_TW_UpdateFromCatalogs\n-_TW_UpdateFromCatalogs\n",
       [](HostRun const& p_run, fs::path const&) {
         // The command runs twice but its alert appears once: the box ticked in the first alert
         // suppresses the second, and both runs still succeed.
         EXPECT_EQ(p_run.count("dialog 2000"), 1u);
         EXPECT_EQ(p_run.count("end TW_UpdateFromCatalogs success"), 2u);
       }},
      {"one kind's Update model restores every kind that differs; both elbow rows keep Update "
       "catalog",
       {g_od,
        {"elbow/elbow-classes.xml",
         "<item key=\"1.5xDN\" factor=\"1.5\" pipe-class=\"ASME/Sch40\">",
         "<item key=\"1.5xDN\" factor=\"1.6\" pipe-class=\"ASME/Sch40\">"}},
       "@answer dialog 11011 radio 11040 0 0 ok\n-_Open \"$M\"\n-_TW_RunPostedCommands\n"
       "-PF_Network\n",
       [](HostRun const& p_run, fs::path const& p_copy) {
         EXPECT_EQ(p_run.count(g_posted), 1u);
         // The first elbow's vertex is at x = 1000 and its size is DN 50, so the factor 1.6 puts
         // its end at 1000 - 80 = 920, the circle looked for below. The drawn factor would leave
         // it at 925.
         EXPECT_NE(fileText(p_copy / "elbow" / "elbow-classes.xml").find("factor=\"1.5\""),
                   std::string::npos);
         // The elbows follow the catalog's factor of 1.6: 80 mm instead of 75.
         EXPECT_TRUE(p_run.has("cc 0 (920,0,0)[-1,0,0] ND50"));
       }},
      {"elbows that cannot be rebuilt between their pipes: one alert",
       {{"elbow/elbow-classes.xml",
         "<item key=\"1.5xDN\" factor=\"1.5\" pipe-class=\"ASME/Sch40\">",
         "<item key=\"1.5xDN\" factor=\"30\" pipe-class=\"ASME/Sch40\">"}},
       "@answer dialog 11011 click 11041 ok\n-_Open \"$M\"\n-_TW_RunPostedCommands\n",
       [](HostRun const& p_run, fs::path const&) {
         // The factor 30 asks for 30 x 50 = 1500 mm from vertex to end, while the two vertices are
         // 1000 mm apart. Two elbows fail, yet the message may appear once.
         EXPECT_EQ(p_run.count("At least one elbow has not been reconnected."), 1u);
         EXPECT_TRUE(p_run.has("end TW_RunPostedCommands success"));
       }},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fs::path const l_copy = changedCopy(l_row.edits);
    for (char const* const l_file : l_row.plainFiles) {
      // The copy may already have a folder of that name, as with "components/Tees", and a file
      // cannot replace it while it exists. The parent is created next because opening a stream
      // makes no folders.
      fs::remove_all(l_copy / l_file);
      fs::create_directories((l_copy / l_file).parent_path());
      std::ofstream((l_copy / l_file).string()) << "in the way\n";
    }
    std::string l_script = l_row.script;
    boost::algorithm::replace_all(l_script, "$M", s_model);
    boost::algorithm::replace_all(l_script, "$S", s_selected);
    boost::algorithm::replace_all(l_script, "$C", l_copy.string());
    HostRun const l_run = runOn(l_copy, l_script);
    // Taken after the copy and the run, so the transcript is added only when one of this row's
    // checks on the run fails.
    int const l_before = failures();
    l_row.check(l_run, l_copy);
    EXPECT_FALSE(l_run.has("host-error"));
    EXPECT_NE(l_run.status, 5);
    // Not fatal, so the remaining rows still run.
    if (failures() != l_before) ADD_FAILURE() << l_run.transcript;
  }
}

}  // namespace
