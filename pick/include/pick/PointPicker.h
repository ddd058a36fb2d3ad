#pragma once
// The base of every interactive pick: a host point getter driven by a pick loop that asks for
// points until a handler says the pick is over, with snap zones and a line or plane constraint
// (the constraint and snap manager), command options (option items) and a typed abscissa along
// a line. Subclasses tell what a point means through the virtual operations below, whose order
// is the same in every subclass.
//
// pick returns 0 cancel (Escape), 1 nothing (Enter), 2 number or abscissa, 3 option, 4 point;
// a number, option or point ends the pick exactly when its handler returns false. In a scripted
// run a typed abscissa outside the line's domain, or typed before there is a line to read it
// along, is refused with the reason and the pick goes on: it is never clamped or dropped.

#include <map>
#include <memory>
#include <string>

#include <boost/noncopyable.hpp>

#include <platform/rhino.h>

#include "pick/ConstraintSnapManager.h"
#include "pick/SnapZone.h"

namespace hostkit {
class Doc;
}

namespace pick {

class DisplayPipeline;
class OptionItem;
class XDomainLine;

class PointPicker : boost::noncopyable {
 public:
  // The host getter: forwards mouse moves and dynamic draws to its picker. A failure there is
  // kept (the first one), nothing more is forwarded, and the pick ends with it.
  class Impl : public CRhinoGetPoint {
   public:
    explicit Impl(PointPicker& p_picker);
    ~Impl() override;
    void OnMouseMove(CRhinoViewport& p_viewport, unsigned int p_flags, const ON_3dPoint& p_point,
                     const pf::WindowPoint* p_windowPoint) override;
    void DynamicDraw(void* p_dc, CRhinoViewport& p_viewport, const ON_3dPoint& p_point) override;

   private:
    PointPicker& a_picker;
    bool a_dynamicDraw;
  };

  // Whether typed numbers and picked points are read as an abscissa along a line.
  class AbscissaSpec {
   public:
    AbscissaSpec() : a_enabled(false), a_line(nullptr), a_abscissa(-1.0) {}
    void enable(bool p_enabled = true) { a_enabled = p_enabled; }
    bool is_enabled() const { return a_enabled; }
    // "a_enabled" when off.
    double const& get_abscissa() const;
    void set_line(XDomainLine const* p_line);
    XDomainLine const* get_line() const { return a_line; }

   private:
    friend class PointPicker;
    bool a_enabled;
    XDomainLine const* a_line;
    double a_abscissa;
  };

  explicit PointPicker(hostkit::Doc& p_doc);
  virtual ~PointPicker();

  // The pick loop; the prompt (when given) becomes the getter's command prompt. A failure in a
  // mouse move or a dynamic draw ends it: the alert "The pick was ended by a failure while
  // following the pointer." with the failure's text on a second line, then
  // hostkit::CommandException 3.
  virtual int pick(wchar_t const* p_prompt = nullptr);
  virtual ON_3dPoint currentPoint();
  // Stores the plane and makes the point the getter's current point; overrides move the point
  // first.
  virtual ON_3dPoint constrainPoint(ON_3dPoint const& p_point, ON_Plane const& p_plane);
  virtual void clearOptions();
  virtual void drawDynamic(DisplayPipeline& p_pipeline, ON_3dPoint const& p_point);
  // The line along which the abscissa is read at the point; none by default.
  virtual XDomainLine const* abscissaLine(ON_3dPoint const& p_point);
  // At the end of each mouse move; whether dynamic drawing is wanted.
  virtual bool onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const& p_plane,
                           pf::WindowPoint const* p_windowPoint);
  virtual bool onAbscissa();
  virtual bool onNumber();
  virtual bool onOption();
  virtual bool onPoint();

  // A typed value that a scripted run must take as typed or refuse: why it lies outside
  // [p_lower, p_upper] (either may be infinite), in the designer's words ("the distance must
  // be from 0 to 1920: the nearest allowed value is 1920"); empty when it lies inside.
  static std::wstring outsideInterval(double p_value, double p_lower, double p_upper,
                                      wchar_t const* p_what);

  // Stores the prompt and makes it the getter's command prompt.
  void setPrompt(wchar_t const* p_prompt);
  void promptRightClickToFinish();
  int addCommandOption(CRhinoCommandOptionName p_name, CRhinoCommandOptionValue p_value);
  void addSnapTool(on::domain3d::Intersectable* p_domain, SnapToolPtr const& p_tool);
  void addSnapTool(on::domain3d::Intersectable* p_domain, SnapTool* p_tool);
  void addSnapTool(ON_3dPoint const& p_point, SnapToolPtr const& p_tool);
  void addSnapTool(ON_3dPoint const& p_point, SnapTool* p_tool);
  // After an option event: the item filed under the chosen index updates
  // ("l_it != a_options.end()").
  void updateOption();
  void updateAbscissa(ON_3dPoint const& p_point);
  void setAbscissa(double const& p_abscissa);

  Impl& getter() { return *a_getter; }
  ConstraintSnapManager& manager() { return *a_manager; }
  SnapToolPtr const& currentSnapTool() const { return a_currentSnapTool; }
  ON_3dPoint const& lastPoint() const { return a_currentPoint; }
  AbscissaSpec& abscissaSpec() { return a_abscissaSpec; }
  std::wstring& statusBarMessage() { return a_statusBarMessage; }
  std::wstring const& prompt() const { return a_prompt; }
  // The construction plane of the last mouse move (world XY before the first).
  ON_Plane const& plane() const { return a_plane; }
  hostkit::Doc& document() { return a_doc; }

 protected:
  hostkit::Doc& a_doc;
  ON_3dPoint a_currentPoint;
  AbscissaSpec a_abscissaSpec;
  std::wstring a_statusBarMessage;
  SnapToolPtr a_currentSnapTool;

 public:
  std::map<int, OptionItem*> a_options;

 private:
  friend class Impl;
  void mouseMoved(CRhinoViewport& p_viewport, ON_3dPoint const& p_point,
                  pf::WindowPoint const* p_windowPoint, bool& p_dynamicDraw);
  void dynamicDraw(CRhinoViewport& p_viewport, ON_3dPoint const& p_point);
  // Inside a catch handler: keeps the text of the failure in flight, unless one is kept.
  void keepFailure();
  // The kept failure alerted, the command ended (hostkit::CommandException 3); nothing kept:
  // nothing done.
  void endOnFailure();

  std::unique_ptr<Impl> a_getter;
  std::wstring a_failure;  // of a mouse move or a dynamic draw; empty: none
  std::wstring a_prompt;
  std::unique_ptr<ConstraintSnapManager> a_manager;
  ON_Plane a_plane;
};

}  // namespace pick
