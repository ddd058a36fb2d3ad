#pragma once
// tw::PipelineChangePicker: the base of the pickers that change a pipeline through two points. A
// point picker in two stages: first the reference point (preview mode: mapPoint, drawPreview),
// then the target point (change mode: mapFromReference, drawChange in the selected-object
// colour). Where points map to and what is drawn comes from a PickingData object; the objects
// the change works on are held in a Context object. The picker owns both, and its reference
// point, and destroys them before the point picker itself; the picking data only points at the
// picker's context and members.
//
// Pick results, as run and every stage pass them on: 0 cancelled, 1 nothing, 2 a number was
// typed, 3 an option was chosen, 4 a point was picked. At the reference stage a typed abscissa
// along the picker's abscissa line counts as a picked point.
//
//   MyPicker l_picker(l_doc, ...);             // builds its context and picking data first
//   if (l_picker.run(nullptr, nullptr) == 4) { l_picker.prepare(l_doc); l_picker.commit(l_doc); }

#include <memory>
#include <string>

#include <boost/noncopyable.hpp>
#include <boost/optional.hpp>

#include "pick/PointPicker.h"

namespace tw {

class PipelineChangePicker : public pick::PointPicker {
 public:
  // The objects a change works on (host objects, circles, graph data in derived classes).
  class Context : boost::noncopyable {
   public:
    virtual ~Context();
    // Replaces the objects about to change by duplicates in the document; nothing here.
    virtual void duplicateObjects(hostkit::Doc& p_doc);
    // Looks every held object up again by its id after the document changed; nothing here.
    virtual void refreshObjects(hostkit::Doc& p_doc);
  };

  // The point mapping and the drawings of one picker. Bound to the picker's context, tracked
  // point, abscissa entry and status-bar text by the picker's constructor.
  class PickingData : boost::noncopyable {
   public:
    explicit PickingData(hostkit::Doc& p_doc) : a_doc(p_doc) {}
    virtual ~PickingData();

    // With a reference point: the point the change uses for the mouse or picked point p_point;
    // none when p_point gives no valid change.
    virtual boost::optional<ON_3dPoint> mapFromReference(ON_3dPoint const& p_point,
                                                         ON_3dPoint const& p_reference,
                                                         ON_Plane const& p_plane) = 0;
    // Without a reference point: the same mapping; the point itself here.
    virtual boost::optional<ON_3dPoint> mapPoint(ON_3dPoint const& p_point);
    // What the designer is about to choose; nothing here.
    virtual void drawPreview(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point);
    // The change as made with this target point; nothing here.
    virtual void drawChange(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_reference,
                            ON_3dPoint const& p_point);

    // Assertions "p_context" for none, "a_context == p_context" when bound to another context.
    void set_context(Context* p_context);
    // The picker's status-bar text, shown at once in the message pane (an empty text clears
    // it); assertion "a_statusBarMessage" before the picker bound it.
    void set_statusBarMessage(std::wstring const& p_text);

   protected:
    hostkit::Doc& a_doc;
    // The picker's tracked mouse point and abscissa entry.
    ON_3dPoint const* a_point = nullptr;
    pick::PointPicker::AbscissaSpec* a_abscissaSpec = nullptr;
    Context* a_context = nullptr;
    std::wstring* a_statusBarMessage = nullptr;

   private:
    friend class PipelineChangePicker;
  };

  // Takes ownership of both (assertions "p_context", "p_pickingData" for none).
  PipelineChangePicker(hostkit::Doc& p_doc, std::unique_ptr<Context> p_context,
                       std::unique_ptr<PickingData> p_pickingData);
  ~PipelineChangePicker() override;

  // ---- Point picker events ----
  void drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;
  // The mapped point becomes the current point; whether the point maps.
  bool onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const& p_plane,
                   pf::WindowPoint const* p_windowPoint) override;
  bool onAbscissa() override;
  bool onNumber() override;
  // A picked point ends the pick, mapped or not.
  bool onPoint() override;

  // ---- The change ----
  // Makes the change in the document; nothing here.
  virtual void commit(hostkit::Doc& p_doc);
  // The context's duplicateObjects, then its refreshObjects.
  virtual void prepare(hostkit::Doc& p_doc);
  // The two-stage pick; each prompt may be null (the current one is kept).
  virtual int run(wchar_t const* p_referencePrompt, wchar_t const* p_targetPrompt);
  virtual void drawPreview(pick::DisplayPipeline& p_pipeline);
  virtual void drawChange(pick::DisplayPipeline& p_pipeline);
  // Stores the picked point (not the mapped one) as reference point; true. Assertion
  // "a_refPoint == nullptr" when one exists. An override refuses a point with false.
  virtual bool acceptReferencePoint();
  // Whether a typed abscissa, or a typed number, ends the pick; false here.
  virtual bool endOnAbscissa();
  virtual bool endOnNumber();

  // The reference stage: 4 once a point is accepted (at once when one exists), 2 for a number
  // that ends it, 0 when cancelled; Enter or an option there is the assertion "0".
  int pickUntilAccepted(wchar_t const* p_prompt);
  // Assertion "a_refPoint" when there is none.
  ON_3dPoint const& refPoint() const;

 protected:
  Context& context() { return *a_context; }
  PickingData& pickingData() { return *a_pickingData; }

  std::unique_ptr<ON_3dPoint> a_refPoint;
  // The last picked point before mapping.
  ON_3dPoint a_pickedPoint = ON_3dPoint::UnsetPoint;

 private:
  boost::optional<ON_3dPoint> mapped(ON_3dPoint const& p_point, ON_Plane const& p_plane);

  std::unique_ptr<Context> a_context;
  std::unique_ptr<PickingData> a_pickingData;
};

}  // namespace tw
