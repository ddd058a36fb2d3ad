#pragma once
// tw::tapping::Lengths: how much room a tapping takes, in model units: the branch length L
// from the main axis to the branch end circle, and the extents L1 (towards the tapping's
// reference pipe end) and L2 (towards the other end) along the main pipe from the tapping
// point. L1 and L2 are never negative.

namespace tw {
namespace tapping {

class Lengths {
 public:
  // The assertions "a_L1 >= 0." and "a_L2 >= 0.".
  Lengths(double p_L, double p_L1, double p_L2);

  double L() const { return a_L; }
  // Each checks its value again.
  double L1() const;
  double L2() const;

 private:
  double a_L;
  double a_L1;
  double a_L2;
};

}  // namespace tapping
}  // namespace tw
