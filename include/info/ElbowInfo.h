#pragma once
// The type information of an elbow: the curved pipe it is made of and its tangent length (the
// distance, in model units, from the vertex to its ends).
//   typed part: chunk 1.5 { chunk 1.0 {} ; data }
//   data:       chunk 1.1 { curved-pipe reference (its own chunk 1.1) ; double tangent length }
// Older records keep an old part (a bend radius in mm, or a curvature factor) from which the
// curved pipe is found: at once when a radius is stored, by upgrade() for a factor.

#include <cstdint>
#include <memory>

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include "common/core/Translation.h"
#include "info/PipingTypeInfo.h"
#include "nominalSize/CurvatureFactor.h"

namespace pipingStandard {
namespace elbow {
class CurvatureCurvedPipe;
}
}  // namespace pipingStandard

namespace info {

struct ElbowData {
  // What an older record stored instead of its curved pipe.
  struct Old {
    boost::optional<nominalSize::CurvatureFactor> a_cf;
    boost::optional<double> a_curvature;  // mm
  };
  // No curvature class has a bend of the old record's radius or factor for the size.
  struct NoCurvatureClass {
    std::wstring a_text;  // the size and the radius
  };

  static ::io::Version const a_Version;  // 1.1

  ElbowData() = default;
  ElbowData(boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> const& p_curvedPipe,
            double p_tangentLength)
      : a_curvedPipe(p_curvedPipe), a_tangentLength(p_tangentLength) {}
  // The source has no old part (assertion "!p.a_old").
  ElbowData(ElbowData const& p);
  // The old part is copied too.
  ElbowData& operator=(ElbowData const& p);

  void read(::io::ReadBinaryArchive& p_in, Keys const& p_nds);
  void write(::io::WriteBinaryArchive& p_out) const;
  // After a model is read, with the size of the elbow's first circle: a curvature factor of
  // the old part finds the curved pipe (NoCurvatureClass when no class bends so); the old
  // part is dropped.
  void upgrade(nominalSize::Key const& p_key);

  boost::shared_ptr<pipingStandard::elbow::CurvatureCurvedPipe> a_curvedPipe;
  double a_tangentLength = 0.0;
  std::unique_ptr<Old> a_old;
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<ElbowData::NoCurvatureClass> const g_noCurvatureClassText{
    [](ElbowData::NoCurvatureClass const& p) {
      return L"No curvature class has a bend of " + p.a_text + L".";
    }};
}  // namespace detail

class ElbowInfo : public TypedPipingTypeInfo<ElbowInfo, ElbowData> {
 public:
  static ::io::Version const a_Version;  // 1.5
  static std::uint32_t a_Counter;

  explicit ElbowInfo(ElbowData const& p_data = ElbowData());

  void ReadData(::io::ReadBinaryArchive& p_in, Keys const& p_nds) override;
  // The typed part of an info of the data.
  static void WriteTyped(::io::WriteBinaryArchive& p_out, ElbowData const& p_data);

  // A new info of the data (type code 2, the next name).
  static ElbowInfo* create(ElbowData const& p_data);
  // "Elbow" + the incremented counter.
  static ON_wString NextName();
  // chunk (any version) { int counter }.
  static void ReadCounter(::io::ReadBinaryArchive& p_in);
  static void WriteCounter(::io::WriteBinaryArchive& p_out);

 private:
  void readOld(::io::ReadBinaryArchive& p_in, ::io::Version const& p_version, Keys const& p_nds);
};

}  // namespace info
