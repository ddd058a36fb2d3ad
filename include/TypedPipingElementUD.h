#pragma once
// tw::TypedPipingElementUD<UD, Info>: a piping element bound to the typed data of its piping
// type information (Info::get_data(), held by value).

#include <cstdint>

#include "PipingElementUD.h"

namespace tw {

template <class UD, class Info>
class TypedPipingElementUD : public PipingElementUD {
 public:
  typedef typename std::decay<decltype(std::declval<Info const&>().get_data())>::type Data;

  // The data of the class on the object, or null.
  static UD* Find(CRhinoObject const* p_object) {
    return p_object ? UD::Cast(p_object->GetGeometryUserData(UD::ClassUuid())) : nullptr;
  }
  // The class registry's functions: a new empty data; the element part and the data of the
  // source copied into the target (false unless both are UD).
  static ON_Object* Create() { return new UD; }
  static bool CopyTo(ON_Object const* p_source, ON_Object* p_target) {
    UD const* const l_source = UD::Cast(p_source);
    UD* const l_target = UD::Cast(p_target);
    if (!l_source || !l_target) return false;
    if (l_source == l_target) return true;
    l_target->copyFrom(*l_source);
    l_target->a_data = l_source->a_data;
    return true;
  }

  Data& get_data() { return a_data; }
  Data const& get_data() const { return a_data; }

  // A new Info of a copy of the data, with the element's type code and name.
  // Describing the element draws no name: the kind's counter is left as it was, so that a save
  // leaves the model's counters alone.
  info::PipingTypeInfo* newInfo() const override {
    std::uint32_t const l_counter = Info::a_Counter;
    Info* const l_info = new Info(a_data);
    Info::a_Counter = l_counter;
    l_info->a_code = get_typeCode();
    l_info->a_name = get_name();
    return l_info;
  }
  void writeInfo(::io::WriteBinaryArchive& p_out) const override {
    Info::WriteRecord(p_out, get_typeCode(), a_data);
  }
  // Type code, name and data of the info (an Info).
  void set_info(info::PipingTypeInfo const& p_info) override {
    PipingElementUD::set_info(p_info);
    Data const& l_data = static_cast<Info const&>(p_info).get_data();
    if (&l_data != &a_data) a_data = l_data;
  }

 protected:
  TypedPipingElementUD() { m_userdata_uuid = UD::ClassUuid(); }
  TypedPipingElementUD(hostkit::Doc& p_doc, Info const& p_info, CRhinoObject* p_owner,
                       Circles const& p_circles, int p_layer)
      : PipingElementUD(p_doc, UD::ClassUuid(), p_info, p_owner, p_circles, p_layer),
        a_data(p_info.get_data()) {}

  // A new UD copied from this one.
  ON_Object* duplicate() const {
    UD* const l_copy = new UD;
    CopyTo(this, l_copy);
    return l_copy;
  }

  Data a_data;
};

}  // namespace tw
