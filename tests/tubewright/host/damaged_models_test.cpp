// Piping models read with damaged records (their check sums made right) and read while the
// plug-in is refused: a record that does not hold is refused at open, naming its object and the
// value, and leaves the session as it was; the other records are read; what is read can be
// saved again; a refused plug-in keeps every record, byte for byte. And an edit session found
// by the same search, whose avoidance never ended.
#include <platform/host/modelfile.h>
#include <platform/on/uuid.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "../../../fuzz/model_bytes.h"
#include "../../support/PrintedLines.h"
#include "sample.h"

namespace damaged_models_test {

namespace fs = boost::filesystem;
using twtest::printedLines;
using twtest::transcriptOf;
using Bytes = std::vector<std::uint8_t>;

// Pipe #1, elbow #2 and pipe #3 joined in a row.
std::string const& g_network = twtest::g_rowOfThree;

char const g_elbowClass[] = "508098C1-F247-46A9-B758-DD42435F19C7";

Bytes bytesOf(std::string const& p_file) {
  std::ifstream l_in(p_file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(l_in), std::istreambuf_iterator<char>());
}

void writeBytes(std::string const& p_file, Bytes const& p_bytes) {
  std::ofstream(p_file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<char const*>(p_bytes.data()),
             static_cast<std::streamsize>(p_bytes.size()));
}

std::string dataFile(std::string const& p_name) {
  return std::string(std::getenv("TW_SOURCE_DIR")) + "/tests/tubewright/host/data/" + p_name;
}

std::string idText(ON_UUID const& p_id) {
  ON_wString l_text;
  ON_UuidToString(p_id, l_text);
  return std::string(l_text.Array(), l_text.Array() + l_text.Length());
}

// Each user data of the file's objects: "object class" and its bytes, in file order; then the
// plug-in records, by name.
std::vector<std::string> recordsOf(std::string const& p_file) {
  pf::ModelImage const l_image = pf::ModelFile::parseFile(p_file);
  std::vector<std::string> l_records;
  for (pf::ModelImage::ObjectRecord const& l_object : l_image.objects)
    for (pf::ModelImage::UserDataRecord const& l_data : l_object.userData)
      l_records.push_back(
          idText(l_object.attributes.m_uuid) + " " + idText(l_data.classId) + " " +
          std::string(reinterpret_cast<char const*>(l_data.bytes.data()), l_data.bytes.size()));
  for (pf::ModelImage::PlugInRecord const& l_record : l_image.plugIns)
    l_records.push_back(
        std::string(l_record.name.Array(), l_record.name.Array() + l_record.name.Length()) + " " +
        std::string(l_record.bytes.begin(), l_record.bytes.end()));
  return l_records;
}

// The id of the file's object that carries user data of the class.
std::string ownerOf(std::string const& p_file, char const* p_class) {
  ON_UUID const l_class = ON_UuidFromString(p_class);
  for (pf::ModelImage::ObjectRecord const& l_object : pf::ModelFile::parseFile(p_file).objects)
    for (pf::ModelImage::UserDataRecord const& l_data : l_object.userData)
      if (l_data.classId == l_class) return idText(l_object.attributes.m_uuid);
  ADD_FAILURE() << "no object carries " << p_class;
  return {};
}

class DamagedModelTest : public twtest::SampleHostTest {
 protected:
  std::string model(std::string const& p_name) { return temporaryFolder() + "/" + p_name; }
};

// The elbow's record, its values changed where they lie: the first 1075 after the record's
// class id is the centre x of its second circle, the plane's axes following it.
TEST_F(DamagedModelTest, ValuesOfAnElbowRecordAreRefusedNamingTheObjectAndTheValue) {
  std::string const l_saved = model("saved.3dm");
  run(g_network + "-_Save \"" + l_saved + "\"\n");
  Bytes const l_bytes = bytesOf(l_saved);
  ON_UUID const l_class = ON_UuidFromString(g_elbowClass);
  auto const* const l_classBytes = reinterpret_cast<std::uint8_t const*>(&l_class);
  auto const l_record =
      std::search(l_bytes.begin(), l_bytes.end(), l_classBytes, l_classBytes + 16);
  ASSERT_NE(l_record, l_bytes.end());
  // The first double after the class id that holds the value.
  auto const l_find = [&](double p_value) {
    std::uint8_t l_value[8];
    std::memcpy(l_value, &p_value, 8);
    auto const l_at = std::search(l_record, l_bytes.end(), l_value, l_value + 8);
    EXPECT_NE(l_at, l_bytes.end()) << p_value;
    return static_cast<std::size_t>(l_at - l_bytes.begin());
  };
  std::size_t const l_centre = l_find(1075.0);
  std::string const l_object = "The elbow data of object " + ownerOf(l_saved, g_elbowClass);
  auto const l_put = [](Bytes& p_bytes, std::size_t p_at, std::vector<double> const& p_values) {
    for (double const l_value : p_values) {
      std::memcpy(p_bytes.data() + p_at, &l_value, 8);
      p_at += 8;
    }
  };
  double const l_nan = std::numeric_limits<double>::quiet_NaN();
  double const l_inf = std::numeric_limits<double>::infinity();
  struct Row {
    char const* name;
    std::function<void(Bytes&)> damage;
    std::string reason;
  } const l_rows[] = {
      {"a centre x not a number", [&](Bytes& p) { l_put(p, l_centre, {l_nan}); },
       "The circle's centre (nan,75,0) is not a point of the model"},
      {"an infinite centre x", [&](Bytes& p) { l_put(p, l_centre, {l_inf}); },
       "The circle's centre (inf,75,0) is not a point of the model"},
      {"a centre x of 1e300", [&](Bytes& p) { l_put(p, l_centre, {1e300}); },
       "The circle's centre (1e+300,75,0) is not a point of the model"},
      {"a zero normal",
       [&](Bytes& p) {
         l_put(p, l_centre + 9 * 8, {0., 0., 0.});
       },
       "The circle's normal [0,0,0] is not a unit vector."},
      {"axes not at right angles",
       [&](Bytes& p) {
         l_put(p, l_centre + 3 * 8, {0., 1., 0.});
       },
       "The circle's axes [0,1,0] [0,0,-1] [0,1,0] are not unit vectors at right angles."},
      {"a plane equation not finite", [&](Bytes& p) { l_put(p, l_centre + 12 * 8, {l_nan}); },
       "The circle's plane equation [nan,1,0] -75 is not finite."},
      // The class's radius of DN 50, in metres, as the class works it out.
      {"a curvature radius of 0", [&](Bytes& p) { l_put(p, l_find(50 * 0.001 * 1.5), {0.}); },
       "The curvature radius 0 m of (CurvatureFactor:1.5xDN:ASME/Sch40, "},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Bytes l_damaged = l_bytes;
    l_row.damage(l_damaged);
    fuzz::fixChecks(l_damaged);
    std::string const l_file = model("damaged.3dm");
    writeBytes(l_file, l_damaged);
    std::string const l_again = model("again.3dm");
    pf::RunResult const l_run =
        run("-_Open \"" + l_file + "\"\n-PF_Network\n-_Save \"" + l_again + "\"\n");
    std::string const l_transcript = transcriptOf(l_run);
    EXPECT_TRUE(has(l_run, l_object)) << l_transcript;
    EXPECT_TRUE(has(l_run, l_row.reason)) << l_transcript;
    EXPECT_EQ(twtest::developerText(l_transcript), "") << l_transcript;
    // The pipes are read; the elbow without its record is a plain object, saved again.
    EXPECT_EQ(printedLines(l_run, "element").size(), 2u) << l_transcript;
    EXPECT_TRUE(has(l_run, "write " + l_again + " ok")) << l_transcript;
  }
}

// The reproducers: a link record attached to an owner of the wrong kind, and a size whose NPS
// puts it out of order. Each record is refused naming its object; the sizes of the session stay
// as they were, so that pipes of both sizes are drawn afterwards.
TEST_F(DamagedModelTest, ReproducedRecordsAreRefusedAndTheSessionKeepsItsSizes) {
  pf::RunResult const l_label =
      run("-_Open \"" + dataFile("model-label-null.3dm") + "\"\n-PF_Network\n");
  std::string const l_labelText = transcriptOf(l_label);
  EXPECT_TRUE(has(l_label,
                  "could not be read and have been dropped: A link is attached to an "
                  "object of another kind."))
      << l_labelText;
  EXPECT_EQ(twtest::developerText(l_labelText), "") << l_labelText;
  EXPECT_FALSE(printedLines(l_label, "element").empty()) << l_labelText;

  pf::RunResult const l_sizes =
      run("-_Open \"" + dataFile("model-sizes-out-of-order.3dm") + "\"\n-PF_Network\n");
  std::string const l_sizesText = transcriptOf(l_sizes);
  EXPECT_TRUE(has(l_sizes, "are not in the same order by DN and by NPS.")) << l_sizesText;
  EXPECT_TRUE(has(l_sizes, "could not be read and have been dropped: The model's nominal size "))
      << l_sizesText;
  EXPECT_EQ(twtest::developerText(l_sizesText), "") << l_sizesText;
  struct Draw {
    char const* size;
    char const* points;
  } const l_draws[] = {{"DN40", "0,9000,0 2000,9000,0"}, {"DN32", "0,9500,0 2000,9500,0"}};
  for (Draw const& l_draw : l_draws) {
    SCOPED_TRACE(l_draw.size);
    pf::RunResult const l_run =
        run(std::string("-_TW_CreatePipeline NominalDiameter ") + l_draw.size +
            " Pipes \"ASME/Sch40\" " + l_draw.points + " _Enter\n");
    EXPECT_EQ(outcome(l_run, "TW_CreatePipeline"), "end TW_CreatePipeline success")
        << transcriptOf(l_run);
    EXPECT_FALSE(has(l_run, "refused")) << transcriptOf(l_run);
  }
}

// The plug-in refused (a bad catalog file; a trace that cannot be created, as in a read-only
// catalog folder): an open and a save keep every piping record and the plug-in's own record as
// they were, byte for byte, and the plug-in loaded again reads them all.
TEST_F(DamagedModelTest, ARefusedPlugInKeepsEveryRecord) {
  auto const l_elements = [](std::string const& p_transcript) {
    std::size_t l_count = 0;
    for (std::size_t l_at = 0; (l_at = p_transcript.find("element #", l_at)) != std::string::npos;
         ++l_at)
      ++l_count;
    return l_count;
  };
  struct Row {
    char const* name;
    char const* file;  // of the catalog copy, replaced for the refused run
    std::function<void(fs::path const&)> damage;
  } const l_rows[] = {
      {"a bad catalog file", "nominal-sizes.xml",
       [](fs::path const& p) { std::ofstream(p.string()) << "<nominal-sizes><item DN='50'/>"; }},
      {"a trace that cannot be created", "trace.log",
       [](fs::path const& p) { fs::create_directories(p); }},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fs::path const l_catalog = twtest::copySample();
    std::string const l_home = (l_catalog / "home").string();
    int l_status = -1;
    std::string const l_built = twtest::runTwhost(
        l_catalog, g_network + "-PF_Network\n-_Save \"" + l_home + "/a.3dm\"\n", "", l_status);
    ASSERT_EQ(l_status, 0) << l_built;
    EXPECT_EQ(l_elements(l_built), 3u) << l_built;
    fs::path const l_file = l_catalog / l_row.file;
    fs::path const l_kept = l_catalog / "kept";
    boost::system::error_code l_error;
    if (fs::exists(l_file)) fs::rename(l_file, l_kept);
    fs::remove(l_file, l_error);
    l_row.damage(l_file);
    std::string l_errors;
    std::string const l_refused = twtest::runTwhost(
        l_catalog, "-_Open \"" + l_home + "/a.3dm\"\n-_Save \"" + l_home + "/b.3dm\"\n", "",
        l_status, "", &l_errors);
    EXPECT_EQ(l_status, 3) << l_errors << l_refused;
    EXPECT_NE(l_refused.find("plugin refused Tubewright"), std::string::npos) << l_refused;
    EXPECT_EQ(l_refused.find("could not be read"), std::string::npos) << l_refused;
    EXPECT_EQ(twtest::developerText(l_refused), "") << l_refused;
    EXPECT_EQ(recordsOf(l_home + "/b.3dm"), recordsOf(l_home + "/a.3dm"));
    fs::remove_all(l_file, l_error);
    if (fs::exists(l_kept)) fs::rename(l_kept, l_file);
    std::string const l_again = twtest::runTwhost(
        l_catalog, "-_Open \"" + l_home + "/b.3dm\"\n-PF_Network\n", "", l_status);
    EXPECT_EQ(l_status, 0) << l_again;
    EXPECT_EQ(l_elements(l_again), 3u) << l_again;
    fs::remove_all(l_catalog, l_error);
  }
}

// A session of 44 edits whose 43rd, a TW_Avoidance, propagated its constraints for ever: the
// command ends and the session goes on.
TEST(EditSession, AnAvoidanceWhoseConstraintsDoNotSettleEnds) {
  fs::path const l_catalog = twtest::copySample();
  fs::path const l_home = l_catalog / "home";
  fs::create_directories(l_home);
  fs::copy_file(dataFile("edit-session-14-start.3dm"), l_home / "base.3dm");
  fs::copy_file(dataFile("edit-session-14-profile.txt"), l_home / "profile.txt");
  std::string l_script = twtest::fileText(dataFile("edit-session-14-hang.tws"));
  for (char const* l_file : {"base.3dm", "start.3dm"}) {
    std::string const l_quoted = std::string("\"") + l_file + "\"";
    std::size_t const l_at = l_script.find(l_quoted);
    ASSERT_NE(l_at, std::string::npos) << l_file;
    l_script.replace(l_at, l_quoted.size(), "\"" + (l_home / l_file).string() + "\"");
  }
  int l_status = -1;
  std::string const l_transcript =
      twtest::runTwhost(l_catalog, l_script, "", l_status, "--lenient");
  std::size_t const l_step = l_transcript.find("=== step 43 43");
  ASSERT_NE(l_step, std::string::npos) << l_transcript;
  // The avoidance ends, done or failed with its message (the propagation's bound is tested
  // with the solver).
  std::size_t const l_end = l_transcript.find("end TW_Avoidance ", l_step);
  ASSERT_NE(l_end, std::string::npos) << l_transcript.substr(l_step);
  std::string const l_done = "end TW_Avoidance success";
  if (l_transcript.compare(l_end, l_done.size(), l_done) != 0) {
    EXPECT_NE(l_transcript.find("The limits of the detour could not be worked out from this value.",
                                l_step),
              std::string::npos)
        << l_transcript.substr(l_step);
  }
  EXPECT_NE(l_transcript.find("=== step 44 44", l_step), std::string::npos)
      << l_transcript.substr(l_step);
  EXPECT_EQ(l_transcript.find("host-error"), std::string::npos) << l_transcript.substr(l_step);
  boost::system::error_code l_error;
  fs::remove_all(l_catalog, l_error);
}

}  // namespace damaged_models_test
