/*
 * Sets up the global state the piping tests share and takes it down again. SetUp makes a fresh
 * temporary folder, points the trace at it and loads the nominal sizes if no earlier test has;
 * TearDown destroys the pipe classes and layer rules and deletes the folder. The sizes outlive
 * single tests and are freed by a global test environment at the end.
 */
#include "fixture.h"

#include <cstdlib>
#include <fstream>

#include <settingskit/actualOptions.h>
#include <boost/filesystem/operations.hpp>

#include "common/io/Configurable.h"
#include "component/LayerSpec.h"
#include "nominalSize/Units.h"
#include "nominalSize/io/Key.h"
#include "tracekit/File.h"

namespace tubewright_test {

namespace fs = boost::filesystem;

namespace {
// The sizes registered by the first test are freed when the program ends.
class Sizes : public ::testing::Environment {
 public:
  void TearDown() override { nominalSize::Key::Clear_Instances(); }
};
::testing::Environment* const g_sizes = ::testing::AddGlobalTestEnvironment(new Sizes);
}  // namespace

void StandardsTest::SetUp() {
  a_folder = fs::temp_directory_path() / fs::unique_path("tubewright-%%%%-%%%%");
  fs::create_directories(a_folder);
  logging::trace::File::a_Path = a_folder;
  // Loaded once per program; later tests find the sizes registered and reuse them.
  if (nominalSize::Key::Keys().empty())
    nominalSize::io::Key::Init(sampleFolder() / "nominal-sizes.xml");
  nominalSize::Units::NotifyUnitChange();
  // The sample's layer rules: none, every component allowed everywhere.
  io::Configurable<tw::component::LayerSpec>::Path() = sampleFolder() / "catalog-configuration.xml";
}

void StandardsTest::TearDown() {
  clearClasses();
  tw::component::clearLayerSpecs();
  io::Configurable<tw::component::LayerSpec>::Path().clear();
  boost::system::error_code l_error;
  // The error code overload does not throw, so a folder that cannot be removed does not fail the
  // test.
  fs::remove_all(a_folder, l_error);
}

fs::path StandardsTest::write(std::string const& p_name, std::string const& p_text) const {
  fs::path const l_path = a_folder / p_name;
  fs::create_directories(l_path.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the file is complete when
  // its path is returned.
  std::ofstream(l_path.string(), std::ios::binary) << p_text;
  return l_path;
}

fs::path StandardsTest::sampleFolder() {
  // TW_SOURCE_DIR must be set in the environment to the source folder.
  return fs::path(std::getenv("TW_SOURCE_DIR")) / "examples" / "catalog";
}

nominalSize::Key StandardsTest::dn(unsigned p_dn) {
  return nominalSize::Key::Get_Instance(nominalSize::DN(p_dn));
}

pipingStandard::pipe::Class* StandardsTest::pipeClass(std::wstring const& p_id) {
  return pipingStandard::pipe::Class::Registry::Get_Instance(p_id);
}

void StandardsTest::clearClasses() { pipingStandard::pipe::Class::Registry::Clear_Instances(); }

double StandardsTest::mm(nominalSize::Length const& p) { return p.value() * 1000.0; }

void StandardsTest::setTolerances() {
  ON_3dmUnitsAndTolerances l_settings;
  l_settings.m_absolute_tolerance = 0.01;
  l_settings.m_angle_tolerance = 3.141592653589793 / 180;
  actualOptions::Tolerance::Set(l_settings);
}

}  // namespace tubewright_test
