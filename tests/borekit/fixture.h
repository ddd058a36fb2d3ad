/*
 * Gives tests a registry of nominal sizes in a known state. The registry and its reading records
 * are global, so the fixture resets them around each test, and a test registers its sizes after
 * that reset.
 */
#pragma once
// A registry emptied before and after each test, filled with the sizes a test asks for.

#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "nominalSize/Key.h"
#include "nominalSize/NominalDiameter.h"
#include "nominalSize/io/Key.h"
#include "tests/support/Assertion.h"

namespace borekitTest {

inline void resetRegistry() {
  nominalSize::Key::Clear_Instances();
  nominalSize::Key::Set_Default(nominalSize::DN(0));
  nominalSize::io::Key::a_FixedKeys.clear();
  nominalSize::io::Key::a_RecreatedKeys.clear();
  nominalSize::io::Key::a_PreferedDisplay = nominalSize::io::Key::DNdisplay;
}

inline void registerSizes(std::initializer_list<std::pair<unsigned, unsigned>> p_pairs) {
  // The temporary is dropped at once, but constructing it registers the pair for later lookup by
  // DN.
  for (auto const& l_pair : p_pairs) nominalSize::Key(l_pair.first, l_pair.second);
}

using twtest::assertionOf;

inline nominalSize::Length metres(double p) { return p * boost::units::si::meters; }

class Registry : public ::testing::Test {
 protected:
  // A derived fixture that overrides this must call it before registering sizes, or the reset
  // would remove them.
  void SetUp() override { resetRegistry(); }
  void TearDown() override { resetRegistry(); }
};

// The sample catalog's DN/NPS pairs (eighths of an inch).
inline std::initializer_list<std::pair<unsigned, unsigned>> const& sampleSizes() {
  // An initializer_list does not own its elements; being static keeps them alive for the returned
  // reference.
  static std::initializer_list<std::pair<unsigned, unsigned>> const l_sizes = {
      {15, 4},   {20, 6},    {25, 8},    {32, 10},   {40, 12},   {50, 16},  {65, 20},
      {80, 24},  {90, 28},   {100, 32},  {125, 40},  {150, 48},  {200, 64}, {250, 80},
      {300, 96}, {350, 112}, {400, 128}, {450, 144}, {500, 160}, {600, 192}};
  return l_sizes;
}

}  // namespace borekitTest
