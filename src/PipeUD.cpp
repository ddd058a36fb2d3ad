/*
 * Attaches pipe data to a Rhino object as user data and publishes it as attributes. Pipes are
 * created by the pipe builder through the registered makers or read from an archive, where the
 * base class calls back into set_info. The pipe held in a_data may be null after a read, so code
 * that follows that pointer has to check it first. Axis and length are derived from the connection
 * circles on each call.
 */
#include "PipeUD.h"

#include "TubewrightPlugIn.h"

#include <memory>

#include <settingskit/actualOptions.h>

#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "ElementAttributes.h"
#include "Pipe.h"
#include "attribute/sdk/Quantities.h"
#include "on/Line.h"
#include "pipe/Class.h"
#include "pipe/io/Pipe.h"

namespace tw {

const ON_ClassId PipeUD::m_PipeUD_class_id("PipeUD", "PipingElementUD",
                                           &TubewrightPlugIn::CreateWhenLoaded<PipeUD>, &CopyTo,
                                           "051851FC-092E-46BF-8D04-AE6301DCAC62");
PF_OBJECT_IMPLEMENT_COMMON(PipeUD)

bool PipeUD::a_PipesWithoutClass = false;

namespace {

// The pipe and elbow builders attach their data through these.
struct DataMakers {
  DataMakers() {
    Pipe::Set_PipeDataMaker([](hostkit::Doc& p_doc, info::PipeInfo* p_info, CRhinoObject* p_object,
                               Pipe::Circles const& p_circles, int p_layer) {
      // The maker owns p_info, which is freed even when the constructor throws. The new element is
      // not kept here, because p_object is passed to it as its owner.
      std::unique_ptr<info::PipeInfo> const l_info(p_info);
      new PipeUD(p_doc, *l_info, p_object, p_circles, p_layer);
    });
    Pipe::Set_ElbowDataMaker([](hostkit::Doc& p_doc, info::ElbowInfo* p_info,
                                CRhinoObject* p_object, Pipe::Circles const& p_circles,
                                int p_layer) {
      std::unique_ptr<info::ElbowInfo> const l_info(p_info);
      new ElbowUD(p_doc, *l_info, p_object, p_circles, p_layer);
    });
  }
} const g_dataMakers;

}  // namespace

PipeUD::PipeUD() = default;

PipeUD::PipeUD(hostkit::Doc& p_doc, info::PipeInfo const& p_info, CRhinoObject* p_owner,
               Circles const& p_circles, int p_layer)
    : TypedPipingElementUD(p_doc, p_info, p_owner, p_circles, p_layer) {}

ON_Object* PipeUD::DuplicateObject() const { return duplicate(); }

PipeUD* PipeUD::Get(CRhinoObject const* p_object) { return Find(p_object); }

bool PipeUD::Read(ON_BinaryArchive& p_archive) {
  // The flag is shared by all pipes and is not lowered here, so one pipe without data is enough to
  // raise it.
  bool const l_result = PipingElementUD::Read(p_archive);
  // Dropped data (a failed read) leaves no pipe to rebuild.
  if (l_result && !a_data.a_pipe) a_PipesWithoutClass = true;
  return l_result;
}

pipingStandard::pipe::Class* PipeUD::get_pipeClass() const { return a_data.get_class(); }

pipingStandard::pipe::Class* PipeUD::pipeClass() const {
  if (!a_data.a_pipe) throw info::PipeData::NoPipeClass();
  return a_data.a_pipe->a_class;
}

void PipeUD::set_info(info::PipingTypeInfo const& p_info) {
  // The cast holds only when p_info really is a PipeInfo. In readTyped the info is a temporary, so
  // an address of its data must not outlive the call; ReplacePending gets both addresses once the
  // base has taken the info over.
  info::PipeData const* const l_source = &static_cast<info::PipeInfo const&>(p_info).get_data();
  TypedPipingElementUD::set_info(p_info);
  info::PipeData::ReplacePending(const_cast<info::PipeData*>(l_source), &a_data);
}

boost::shared_ptr<on::Line> PipeUD::axis() const {
  CCs const l_ccs = get_ccs();
  TW_ASSERT(!l_ccs.empty());
  // A new line is built each time, so it follows the circles when Transform moves them. Centres
  // (0,0,0) and (0,0,250) give a length of 250.
  return boost::shared_ptr<on::Line>(
      new on::Line(l_ccs.front()->circle.center(), l_ccs.back()->circle.center()));
}

double PipeUD::length() const { return axis()->length(); }

attribute::sdk::Population* PipeUD::Get_Population() {
  static attribute::sdk::Population* const s_population =
      new detail::ElementPopulation<PipeUD>(L"Pipe", PipingElementUD::Get_Population());
  return s_population;
}

namespace {

pipingStandard::pipe::Pipe const& pipeOf(PipeUD const& p) {
  // A pipe without data becomes a read error of the attribute instead of a null dereference in its
  // getter.
  if (!p.get_data().a_pipe)
    throw attribute::sdk::Attribute::ValueReadError{L"The pipe has no pipe class."};
  return *p.get_data().a_pipe;
}

pipingStandard::pipe::Pipe* holderOf(CRhinoObject const* p_object) {
  TW_ASSERT(p_object);
  PipeUD const* const l_ud = PipeUD::Get(p_object);
  TW_ASSERT(l_ud);
  // Unlike pipeOf, this may return null.
  return l_ud->get_data().a_pipe;
}

}  // namespace

void PipeUD::DeclareAttributes(boost::optional<attribute::sdk::DuplicateAttribute>& p_duplicates) {
  using attribute::sdk::Length;
  attribute::sdk::Type::Init();
  attribute::sdk::Population* const l_population = Get_Population();
  detail::declareInner<std::wstring, PipeUD>(
      L"tubewright:pipe_class", l_population,
      [](PipeUD const& p) { return pipeOf(p).a_class->id(); }, p_duplicates);
  // length() is in model units and is scaled here: with a length unit of 0.001, 250 becomes 0.25.
  // The diameter values below are passed without a factor.
  detail::declareInner<Length, PipeUD>(
      L"tubewright:length", l_population,
      [](PipeUD const& p) { return Length(p.length() * actualOptions::Units::Get_LengthUnit()); },
      p_duplicates);
  detail::declareInner<Length, PipeUD>(
      L"tubewright:OD", l_population,
      [](PipeUD const& p) { return Length(pipeOf(p).a_diameter.outsideD()); }, p_duplicates);
  detail::declareInner<Length, PipeUD>(
      L"tubewright:thickness", l_population,
      [](PipeUD const& p) { return Length(pipeOf(p).a_diameter.thickness()); }, p_duplicates);
  detail::declareRelocated<pipingStandard::pipe::Pipe>(
      pipingStandard::pipe::io::pendingAttributes(), l_population, &holderOf, p_duplicates);
}

}  // namespace tw
