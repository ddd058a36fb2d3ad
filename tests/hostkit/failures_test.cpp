// One path from a failure to the designer: an exception of each library's classes, ending a
// command, gives its text in the alert and in the trace, no "Status: " line, and result 3.
#include "support.h"

#include <gtest/gtest.h>

namespace hostkit_test {
namespace {

using Failures = HostkitTest;

// One row of the table: the word typed after HKF_Throw and the text its exception must produce.
// The name must match a comparison in throwKind exactly.
struct Kind {
  char const* name;
  char const* text;  // the whole alert text (UTF-8)
};

// The table covers the kinds of throwKind except "chunkClose" and "unregistered", which need other
// checks and have tests of their own below. A new kind with a fixed text needs a branch there and
// a row here.
TEST_F(Failures, EveryKindGivesItsTextInTheAlertAndTheTrace) {
  // The texts are compared in full, so a reworded library message breaks its row. File paths
  // appear inside two sorts of quotes because a Boost path writes its own double quotes when
  // streamed, within the single quotes of the message.
  Kind const l_rows[] = {
      {"read", "The model data could not be read."},
      {"write", "The model data could not be written."},
      {"chunk", "A chunk of the model data could not be opened."},
      {"copy",
       "Failed to copy file '\"/nonexistent/source.txt\"'. The source file does not exist."},
      {"ucdKey", "A reference to a missing catalog item cannot be written."},
      {"ucdUpdate", "The update of 'Gate valve DN 50' failed."},
      {"duplicate", "The id 'probe item' is already registered."},
      {"lookup", "Nothing is registered under the id 'missing item'."},
      {"xml",
       "In the following context :\nfile: pipe-classes.xml\nnode: class\n\n\n"
       "Unexpected node 'pipe'."},
      {"quantity", "The text 'twelve mm' is not a quantity with a unit."},
      {"violation", "A value lies outside the domain of its variable."},
      {"assign", "A value could not be given to a variable."},
      {"registry", "The registry key or value does not exist."},
      {"badType", "The registry value is not a string (registry type 4)."},
      {"missingVar", "Missing environment variable TW_FAILURES_PROBE_UNSET"},
      {"link", "The other end of the link is already linked."},
      {"nps", "Failed to parse NPS value from '1 1/2x'."},
      {"dn", "Failed to parse DN value from 'fifty'."},
      {"dnOption", "Failed to parse DN value from 'DN_abc'."},
      {"unknownKey", "Unknown nominal size 'DN 999'."},
      {"order", "The nominal sizes DN 15 and DN 20 are not in the same order by DN and by NPS."},
      {"nameError", "Error in attribute named 'a-b'."},
      {"redefine",
       "The attribute 'weight' cannot be redefined in the population 'probe population' with a "
       "value of another type."},
      {"valueRead", "The weight cannot be computed."},
      {"noValue", "No value for the attribute 'weight'."},
      {"missingHolder", "The object has no record holding its attribute values."},
      {"missingAttribute",
       "Unknown attribute 'weight' (searched up to the population 'probe population')."},
      {"duplicateAttribute", "Duplicate attributes found:\n\tprobe population\n\t\tweight"},
      {"attributeError", "Value incompatible with type."},
      {"loading", "Unable to load 'x.xml'."},
      {"specError", "Specification refused."},
      {"parse", "Unknown attribute class : x"},
      {"icon", "Missing icon file '\"TW.ico\"'."},
      {"unitize", "Attempt to unitize a null vector."},
      {"profile", "A setting of the profile is missing or cannot be read or written."},
  };
  for (Kind const& l_row : l_rows) {
    // Adds the kind to each failed check, since all rows share the same lines of code.
    SCOPED_TRACE(l_row.name);
    // The fixture has been set up once already for the first row. Doing it again for each row
    // keeps the boxes and the trace of earlier kinds out of the exact comparisons below.
    SetUp();
    pf::RunResult const l_run = run(std::string("-HKF_Throw ") + l_row.name + "\n");
    EXPECT_EQ(resultOf(l_run, L"HKF_Throw"), 3);
    // Comparing the whole list also proves that the failure was announced once and that no second
    // box followed.
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{alertRecord(std::string(l_row.text))});
    std::string const l_trace = traceSinceStart();
    // The text is searched with the heading before it and the line end after it, so an alert that
    // merely starts with the expected text does not pass.
    EXPECT_NE(l_trace.find(std::string("\nAlert\n") + l_row.text + "\n"), std::string::npos)
        << l_trace;
    EXPECT_EQ(l_trace.find("Status: "), std::string::npos) << l_trace;
  }
}

// A failure that a library must not raise (a chunk closed with a failed status while another
// exception leaves it) goes to the trace file through the hook this library sets.
TEST_F(Failures, UnraisedFailuresOfTheLibrariesGoToTheTrace) {
  // Two failures meet in this kind: the read error, which is thrown, and the damaged chunk's
  // close, which happens while that error unwinds. The alert must show the first and the trace
  // must hold both.
  pf::RunResult const l_run = run("-HKF_Throw chunkClose\n");
  EXPECT_EQ(resultOf(l_run, L"HKF_Throw"), 3);
  EXPECT_EQ(messageBoxes(), std::vector<std::string>{
                                alertRecord(std::string("The model data could not be read."))});
  std::string const l_trace = traceSinceStart();
  std::size_t const l_line =
      l_trace.find("Not raised: Assertion failed in file 'common/io/Chunk.h'");
  // The checks below use this position as a starting point, so the test stops here if the line was
  // not found.
  ASSERT_NE(l_line, std::string::npos) << l_trace;
  // The source line number in the middle of the message may change, so only its end is compared.
  // The expected ending " : l_status" is 11 characters long, and with the line break that makes
  // 12, counted back from the break.
  EXPECT_EQ(l_trace.substr(l_trace.find('\n', l_line) - 11, 12), " : l_status\n");
  // The chunk is destroyed during unwinding, before any handler builds the alert, so its trace
  // line has to come first.
  EXPECT_LT(l_line, l_trace.find("\nAlert\n")) << "traced while the failure left the chunk";
}

// A class nobody registered still reads as an unknown exception caught in the adapter.
TEST_F(Failures, AnUnregisteredClassIsAnUnknownException) {
  // The thrown struct has no text to offer, so the alert can only say where the exception was
  // caught.
  pf::RunResult const l_run = run("-HKF_Throw unregistered\n");
  EXPECT_EQ(resultOf(l_run, L"HKF_Throw"), 3);
  std::vector<std::string> const l_boxes = messageBoxes();
  ASSERT_EQ(l_boxes.size(), 1u);
  // The prefix stops right after the colon that follows the file name. What comes next is a line
  // number, which shifts with each edit of that header and is therefore not compared.
  std::string const l_prefix =
      "msgbox \"Alert\" \"Unknown exception caught in 'hostkit/CommandImpl.h':";
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(l_boxes[0].rfind(l_prefix, 0), 0u) << l_boxes[0];
  // It is enough that some digit follows the prefix, whatever the number.
  EXPECT_NE(l_boxes[0].find_first_of("0123456789", l_prefix.size()), std::string::npos);
}

}  // namespace
}  // namespace hostkit_test
