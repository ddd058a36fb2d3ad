#pragma once
// The piping standards without a host: the sample nominal sizes registered, millimetres, the
// trace file in a temporary folder, and helpers to write catalogue files there.
#include <gtest/gtest.h>

#include <string>

#include <boost/filesystem/path.hpp>
#include <boost/units/systems/si/length.hpp>

#include "nominalSize/Key.h"
#include "nominalSize/PipeDiameter.h"
#include "pipe/Class.h"

namespace tubewright_test {

// A pipe section of the outside diameter and wall thickness given in millimetres.
inline nominalSize::PipeDiameter section(double p_od, double p_thickness) {
  using boost::units::si::meters;
  return nominalSize::PipeDiameter(p_od * 0.001 * meters, (p_od - 2 * p_thickness) * 0.001 * meters,
                                   p_thickness * 0.001 * meters);
}

class StandardsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the text (bytes as given) to the file of the temporary folder and returns its path.
  boost::filesystem::path write(std::string const& p_name, std::string const& p_text) const;
  boost::filesystem::path const& folder() const { return a_folder; }
  // The sample catalog's folder.
  static boost::filesystem::path sampleFolder();

  static nominalSize::Key dn(unsigned p_dn);
  static pipingStandard::pipe::Class* pipeClass(std::wstring const& p_id);
  // Every registered pipe class is destroyed.
  static void clearClasses();
  // Lengths in mm.
  static double mm(nominalSize::Length const& p);
  // The settings' tolerances: 0.01 and one degree.
  static void setTolerances();

 private:
  boost::filesystem::path a_folder;
};

}  // namespace tubewright_test
