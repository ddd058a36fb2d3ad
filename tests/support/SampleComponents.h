#pragma once
// The port circles of the sample catalog components, from the published dimensions of the
// parts, in millimetres. Each port is a nominal size and a circle whose normal points out of
// the part; lengths are measured between the port centres and the part's centre.
//
//   flanged gate valve DN 50, class 150 (ASME B16.10): face to face 178 mm
//   concentric reducer DN 80 x 50 (ASME B16.9): length 89 mm
//   equal tee DN 50 (ASME B16.9): centre to end 64 mm
//   long-radius 90 degree elbow DN 50 (ASME B16.9): centre to end 76 mm
//   short-radius 90 degree elbow DN 50 (ASME B16.9): centre to end 51 mm
//   long-radius 45 degree elbow DN 50 (ASME B16.9): centre to end 35 mm
//   flanged ball valves DN 50 and DN 80, class 150 (ASME B16.10): face to face 178 and 203 mm
//   weld-neck flange DN 50, class 150 (ASME B16.5): length through hub 62 mm
//   flanged gate valve DN 80, class 150 (ASME B16.10): face to face 203 mm
//   weld-neck flange DN 80, class 150 (ASME B16.5): length through hub 70 mm
//   reducing tee DN 80 x 50 (ASME B16.9): centre to end 86 mm on the run, 83 mm on the branch
//   equal cross DN 50 (ASME B16.9): centre to end 64 mm
//   long-radius 180 degree return DN 50 (ASME B16.9): centre to centre 152 mm, back to face
//     106 mm
//   offset-body valve DN 50: face to face 203 mm (the class 150 globe valve's, ASME B16.10),
//     the outlet axis 100 mm beside the inlet axis (no published size)

#include <cmath>
#include <string>
#include <vector>

#include <platform/on/point.h>

namespace twtest {

struct SamplePort {
  unsigned dn;
  ON_3dPoint centre;
  ON_3dVector normal;  // unit, out of the part
};

struct SampleComponent {
  char const* name;    // what the part is
  char const* family;  // its catalog family
  double dimension;    // the published dimension, mm
  std::vector<SamplePort> ports;
  std::wstring idString;            // sizes and aster text
  std::vector<double> coordinates;  // of the ports in the aster, mm
};

inline std::vector<SampleComponent> const& sampleComponents() {
  static double const s = std::sqrt(0.5);
  static std::vector<SampleComponent> const l_samples = {
      {"flanged gate valve DN 50 class 150",
       "Valves/Gate150",
       178.,
       {{50, ON_3dPoint(-89., 0., 0.), ON_3dVector(-1., 0., 0.)},
        {50, ON_3dPoint(89., 0., 0.), ON_3dVector(1., 0., 0.)}},
       L"ND50-ND50-1_-1",
       {0., 178.}},
      {"concentric reducer DN 80 x 50",
       "Reducers/Concentric",
       89.,
       {{80, ON_3dPoint(0., 0., 0.), ON_3dVector(-1., 0., 0.)},
        {50, ON_3dPoint(89., 0., 0.), ON_3dVector(1., 0., 0.)}},
       L"ND80-ND50-1_-1",
       {0., 89.}},
      {"equal tee DN 50",
       "Tees/Equal",
       64.,
       {{50, ON_3dPoint(-64., 0., 0.), ON_3dVector(-1., 0., 0.)},
        {50, ON_3dPoint(64., 0., 0.), ON_3dVector(1., 0., 0.)},
        {50, ON_3dPoint(0., 64., 0.), ON_3dVector(0., 1., 0.)}},
       L"ND50-ND50-ND50-2_180_90_0_0_",
       {64., 64., 64.}},
      {"long-radius 90 degree elbow DN 50",
       "Elbows/LR",
       76.,
       {{50, ON_3dPoint(-76., 0., 0.), ON_3dVector(-1., 0., 0.)},
        {50, ON_3dPoint(0., 76., 0.), ON_3dVector(0., 1., 0.)}},
       L"ND50-ND50-2_90_0_",
       {76., 76.}},
      {"short-radius 90 degree elbow DN 50",
       "Elbows/SR",
       51.,
       {{50, ON_3dPoint(-51., 0., 0.), ON_3dVector(-1., 0., 0.)},
        {50, ON_3dPoint(0., 51., 0.), ON_3dVector(0., 1., 0.)}},
       L"ND50-ND50-2_90_0_",
       {51., 51.}},
      {"long-radius 45 degree elbow DN 50",
       "Elbows/LR",
       35.,
       {{50, ON_3dPoint(-35., 0., 0.), ON_3dVector(-1., 0., 0.)},
        {50, ON_3dPoint(35. * s, 35. * s, 0.), ON_3dVector(s, s, 0.)}},
       L"ND50-ND50-2_135_0_",
       {35., 35.}},
      {"flanged ball valve DN 50 class 150",
       "Valves/Ball",
       178.,
       {{50, ON_3dPoint(-89., 0., 0.), ON_3dVector(-1., 0., 0.)},
        {50, ON_3dPoint(89., 0., 0.), ON_3dVector(1., 0., 0.)}},
       L"ND50-ND50-1_-1",
       {0., 178.}},
      {"flanged ball valve DN 80 class 150",
       "Valves/Ball",
       203.,
       {{80, ON_3dPoint(-101.5, 0., 0.), ON_3dVector(-1., 0., 0.)},
        {80, ON_3dPoint(101.5, 0., 0.), ON_3dVector(1., 0., 0.)}},
       L"ND80-ND80-1_-1",
       {0., 203.}},
      {"weld-neck flange DN 50 class 150",
       "Flanges/WeldNeck150",
       62.,
       {{50, ON_3dPoint(0., 0., 0.), ON_3dVector(-1., 0., 0.)},
        {50, ON_3dPoint(62., 0., 0.), ON_3dVector(1., 0., 0.)}},
       L"ND50-ND50-1_-1",
       {0., 62.}},
      {"flanged gate valve DN 80 class 150",
       "Valves/Gate150",
       203.,
       {{80, ON_3dPoint(-101.5, 0., 0.), ON_3dVector(-1., 0., 0.)},
        {80, ON_3dPoint(101.5, 0., 0.), ON_3dVector(1., 0., 0.)}},
       L"ND80-ND80-1_-1",
       {0., 203.}},
      {"weld-neck flange DN 80 class 150",
       "Flanges/WeldNeck150",
       70.,
       {{80, ON_3dPoint(0., 0., 0.), ON_3dVector(-1., 0., 0.)},
        {80, ON_3dPoint(70., 0., 0.), ON_3dVector(1., 0., 0.)}},
       L"ND80-ND80-1_-1",
       {0., 70.}},
      {"reducing tee DN 80 x 50",
       "Tees/Reducing",
       86.,
       {{80, ON_3dPoint(-86., 0., 0.), ON_3dVector(-1., 0., 0.)},
        {80, ON_3dPoint(86., 0., 0.), ON_3dVector(1., 0., 0.)},
        {50, ON_3dPoint(0., 83., 0.), ON_3dVector(0., 1., 0.)}},
       L"ND80-ND80-ND50-2_180_90_0_0_",
       {86., 86., 83.}},
      {"equal cross DN 50",
       "Crosses/Equal",
       64.,
       {{50, ON_3dPoint(-64., 0., 0.), ON_3dVector(-1., 0., 0.)},
        {50, ON_3dPoint(64., 0., 0.), ON_3dVector(1., 0., 0.)},
        {50, ON_3dPoint(0., -64., 0.), ON_3dVector(0., -1., 0.)},
        {50, ON_3dPoint(0., 64., 0.), ON_3dVector(0., 1., 0.)}},
       L"ND50-ND50-ND50-ND50-2_180_90_-90_0_0_0_",
       {64., 64., 64., 64.}},
      {"long-radius 180 degree return DN 50",
       "Returns/LR",
       152.,
       {{50, ON_3dPoint(0., 76., 0.), ON_3dVector(1., 0., 0.)},
        {50, ON_3dPoint(0., -76., 0.), ON_3dVector(1., 0., 0.)}},
       L"ND50-ND50-12_1_0.152_",
       {0., 0.}},
      {"offset-body valve DN 50",
       "Valves/OffsetBody",
       203.,
       {{50, ON_3dPoint(-101.5, 0., 0.), ON_3dVector(-1., 0., 0.)},
        {50, ON_3dPoint(101.5, 100., 0.), ON_3dVector(1., 0., 0.)}},
       L"ND50-ND50-12_-1_0.1_",
       {0., 203.}},
  };
  return l_samples;
}

}  // namespace twtest
