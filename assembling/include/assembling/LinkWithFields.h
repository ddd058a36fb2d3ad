#pragma once
// assembling::LinkWithFields<Self, Owner, Opposite, Major, Minor>: the copy, clone and data
// chunk of a link class with fields of its own, so that the class itself only names its fields.
//
//   class CircleEnd : public assembling::LinkWithFields<CircleEnd, Element, Element, 1, 1> {
//    public:
//     void writeFields(io::WriteBinaryArchive& p_out) const { p_out.write(a_diameter); }
//     void readFields(io::ReadBinaryArchive& p_in) { p_in.read(a_diameter); }
//     double a_diameter = 0.;
//   };
//
// The data (writeData) is a chunk of version Major.Minor holding the plain link's data
// (ConcreteObjectLink::writeData), then writeFields. read accepts exactly that version when Self
// has readFields(p_in); with readFields(p_in, p_version) it accepts every version up to it
// (assertion "l_chunk.get_version() <= a_Version" for a newer one) and Self reads or refuses
// the older layouts. A copy (and so a clone) has the source's fields, neither owner nor
// opposite; a clone of a linked end is relinked as ConcreteObjectLink's is.

#include <type_traits>
#include <utility>

#include "assembling/ConcreteObjectLink.h"
#include "common/core/TW_error.h"
#include "common/io/BinaryArchive.h"
#include "common/io/Chunk.h"

namespace assembling {

namespace detail {

template <class Self, class = void>
struct ReadsOlderLayouts : std::false_type {};
template <class Self>
struct ReadsOlderLayouts<
    Self, std::void_t<decltype(std::declval<Self&>().readFields(
              std::declval<io::ReadBinaryArchive&>(), std::declval<io::Version const&>()))>>
    : std::true_type {};

}  // namespace detail

template <class Self, class Owner, class Opposite, int Major = 1, int Minor = 0>
class LinkWithFields : public ConcreteObjectLink<Owner, Opposite> {
 public:
  using Base = ConcreteObjectLink<Owner, Opposite>;

  // The version of the class's data chunk.
  static inline io::Version const a_Version{Major, Minor};

  ObjectLink* clone() const override { return Base::cloneAs(self()); }

  void writeData(io::WriteBinaryArchive& p_out) const override {
    io::WriteChunk l_chunk(p_out, a_Version);
    Base::writeData(p_out);
    self().writeFields(p_out);
  }

  void read(io::ReadBinaryArchive& p_in) override {
    if constexpr (detail::ReadsOlderLayouts<Self>::value) {
      io::ReadChunk l_chunk(p_in);
      // clang-format off
      TW_ASSERT(l_chunk.get_version() <= a_Version);
      // clang-format on
      Base::read(p_in);
      static_cast<Self&>(*this).readFields(p_in, l_chunk.get_version());
    } else {
      io::ReadChunk l_chunk(p_in, a_Version);
      Base::read(p_in);
      static_cast<Self&>(*this).readFields(p_in);
    }
  }

 protected:
  LinkWithFields() = default;
  LinkWithFields(LinkWithFields const& p) : Base(p) {}

 private:
  Self const& self() const { return static_cast<Self const&>(*this); }
};

}  // namespace assembling
