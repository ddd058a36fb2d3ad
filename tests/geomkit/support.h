#pragma once
// Shared helpers of the geometry tests: setting the model tolerances through the settings, and
// checking results of the intersection dispatch.

#include <gtest/gtest.h>

#include <platform/on/units.h>
#include <settingskit/actualOptions.h>

#include <boost/shared_ptr.hpp>

#include "common/core/TW_error.h"
#include "on/Exception.h"

namespace geomtest {

// Sets the model tolerances for the life of the object; the defaults come back afterwards.
class ScopedTolerances {
 public:
  ScopedTolerances(double p_absolute, double p_angle) { set(p_absolute, p_angle); }
  ~ScopedTolerances() { set(0.001, 3.141592653589793 / 180.); }
  static void set(double p_absolute, double p_angle) {
    ON_3dmUnitsAndTolerances l_settings;
    l_settings.m_absolute_tolerance = p_absolute;
    l_settings.m_angle_tolerance = p_angle;
    actualOptions::Tolerance::Set(l_settings);
  }
};

// A fixture that pins the tolerances every test of the suite starts from.
class GeomTest : public ::testing::Test {
 protected:
  void SetUp() override { ScopedTolerances::set(0.001, 3.141592653589793 / 180.); }
  void TearDown() override { ScopedTolerances::set(0.001, 3.141592653589793 / 180.); }
};

// Runs the statement and expects an assertion failure whose expression contains the text.
#define EXPECT_TW_ASSERT(statement, text)                                                   \
  do {                                                                                      \
    try {                                                                                   \
      statement;                                                                            \
      ADD_FAILURE() << "no assertion failure";                                              \
    } catch (TW_error::TW_Exception const& l_exception) {                                   \
      EXPECT_NE(l_exception.expression().find(text), std::wstring::npos)                    \
          << std::string(l_exception.expression().begin(), l_exception.expression().end()); \
    }                                                                                       \
  } while (false)

#define EXPECT_NULL_VECTOR(statement)                                        \
  do {                                                                       \
    try {                                                                    \
      statement;                                                             \
      ADD_FAILURE() << "no on::Exception";                                   \
    } catch (on::Exception const& l_exception) {                             \
      EXPECT_STREQ(l_exception.what(), "Attempt to unitize a null vector."); \
    }                                                                        \
  } while (false)

}  // namespace geomtest
