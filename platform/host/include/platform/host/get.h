#pragma once
// Getters: points, objects, numbers, strings and options, read from the script input.
//
// A getter reads the next token of the input its command reads (the innermost script), running
// the directives it meets first. Options are offered alongside every getter:
//   Name         chooses an option (a toggle flips; a list option takes its value from the next
//                token, which must be one of its values)
//   Name=Value   sets a toggle (the bool* is written first), a list option's current value or a
//                number option's number (the double* is written; "Name" alone takes the next
//                token)
// Each exchange is recorded: `prompt "P ( A=1  B  C=Yes )" TOKEN`. A token the getter cannot
// take is consumed, recorded `refused TOKEN "P"`, and the getter asks again. At the end of the
// input the getter gives cancel (`starved "P"`); the host stops a command that keeps asking.
// A lone "!" or <escape> cancels. <other> gives miss.
#include <platform/host/command.h>
#include <platform/host/object.h>
#include <platform/host/viewport.h>
#include <platform/on.h>

#include <memory>
#include <string>
#include <vector>

class CRhinoHistory;
class CRhinoView;

namespace pf {
struct GetAccess;
}

// An option's name: English and local (the local one defaults to the English one).
class CRhinoCommandOptionName {
 public:
  CRhinoCommandOptionName(const wchar_t* p_english = nullptr, const wchar_t* p_local = nullptr)
      : m_english_option_name(p_english), m_local_option_name(p_local ? p_local : p_english) {}
  const wchar_t* m_english_option_name;
  const wchar_t* m_local_option_name;
};

// An option value's name; same form.
class CRhinoCommandOptionValue {
 public:
  CRhinoCommandOptionValue(const wchar_t* p_english = nullptr, const wchar_t* p_local = nullptr)
      : m_english_option_value(p_english), m_local_option_value(p_local ? p_local : p_english) {}
  const wchar_t* m_english_option_value;
  const wchar_t* m_local_option_value;
};

// An option as the getter keeps it and reports it after an `option` result.
class CRhinoCommandOption {
 public:
  enum option_type {
    simple_option = 0,
    toggle_option = 1,
    list_option = 2,
    number_option = 3,
  };

  // From 1, in the order options were added.
  int m_option_index = 0;
  option_type m_type = simple_option;
  ON_wString m_english_name;
  ON_wString m_local_name;
  // Simple option: its value text (may be empty).
  ON_wString m_value;
  // Toggle: the off and on value names, the state and where the host writes it.
  ON_wString m_toggle_off;
  ON_wString m_toggle_on;
  bool m_toggle_state = false;
  bool* m_toggle_value = nullptr;
  // List: the value names and the current index.
  std::vector<ON_wString> m_list_values;
  int m_list_option_current = -1;
  // Number: where the host writes it, whether it must be whole, and its limits (unset: none).
  double* m_number_value = nullptr;
  bool m_number_integer = false;
  double m_number_lower = ON_UNSET_VALUE;
  double m_number_upper = ON_UNSET_VALUE;
  bool m_hidden = false;

  const wchar_t* EnglishOptionName() const { return m_english_name; }
  const wchar_t* LocalOptionName() const { return m_local_name; }
};

class CRhinoGet {
 public:
  enum result {
    no_result = 0,
    cancel = 1,
    nothing = 2,
    option = 3,
    number = 4,
    point = 5,
    object = 6,
    string = 7,
    miss = 8,
  };

  CRhinoGet();
  CRhinoGet(CRhinoGet const&) = delete;
  CRhinoGet& operator=(CRhinoGet const&) = delete;
  virtual ~CRhinoGet();

  void SetCommandPrompt(const wchar_t* p_prompt);
  void SetCommandPromptDefault(const wchar_t* p_default);
  const ON_wString& CommandPrompt() const { return a_prompt; }

  // _Enter gives `nothing`.
  void AcceptNothing(bool p_enable = true) { a_acceptNothing = p_enable; }
  // Typed numbers give `number` (zero only with p_acceptZero).
  void AcceptNumber(bool p_enable = true, bool p_acceptZero = true);

  // Options. Each returns the option index (from 1), or 0 when refused: a name that is not a
  // valid option name, or a value that is not a valid value name.
  int AddCommandOption(CRhinoCommandOptionName p_name,
                       CRhinoCommandOptionValue p_value = CRhinoCommandOptionValue(),
                       bool p_hidden = false);
  int AddCommandOptionToggle(CRhinoCommandOptionName p_name, CRhinoCommandOptionValue p_offValue,
                             CRhinoCommandOptionValue p_onValue, bool p_currentValue,
                             bool* p_value);
  int AddCommandOptionList(CRhinoCommandOptionName p_name,
                           const ON_ClassArray<CRhinoCommandOptionValue>& p_values,
                           int p_currentIndex);
  int AddCommandOptionList(CRhinoCommandOptionName p_name,
                           const std::vector<CRhinoCommandOptionValue>& p_values,
                           int p_currentIndex);
  // A number option over the value (shown with it; a number outside the limits is refused).
  int AddCommandOptionNumber(CRhinoCommandOptionName p_name, double* p_value,
                             const wchar_t* p_prompt = nullptr, bool p_integer = false,
                             double p_lower = ON_UNSET_VALUE, double p_upper = ON_UNSET_VALUE);
  void ClearCommandOptions();
  int OptionCount() const { return static_cast<int>(a_options.size()); }

  // The result of the last get and what it gave.
  result Result() const { return a_result; }
  // After `option`: the chosen option (null otherwise).
  const CRhinoCommandOption* Option() const;
  double Number() const { return a_number; }
  ON_3dPoint Point() const { return a_point; }
  const wchar_t* String() const { return a_string; }

  // 1 to 63 characters; a letter first, then letters, digits or "_".
  static bool IsValidOptionName(const wchar_t* p_name);
  // 1 to 63 characters; no blanks; none of = " < > ! ;; no leading "_" or "-".
  static bool IsValidOptionValueName(const wchar_t* p_name);

 protected:
  // The getter's acceptance of one token, given to pf::runGet: one of the results above, or
  // no_result to refuse the token.
  friend struct pf::GetAccess;
  virtual result acceptToken(const std::wstring& p_token);
  // The prompt as recorded, with the options.
  std::wstring fullPrompt() const;
  // Reads tokens until one is taken: options and the common tokens here, the rest through
  // acceptToken. In a scripted command (its "-" form) an option the getter does not offer, or
  // a value its option does not take, is refused with the options or values offered and ends
  // the command: the getter gives cancel, later getters of the command read nothing, and the
  // command fails. A token that starts a command ("-" or "_" and a command's name) answers no
  // prompt there: it is left unread for the next command, and this one fails the same way.
  // Interactive, such tokens are refused and the getter asks again.
  result runGet();
  // The option a token names, or null.
  CRhinoCommandOption* findOption(const std::wstring& p_token);
  // "no option 'NAME'; options offered: A, B" (the shown options).
  std::wstring optionRefusal(const std::wstring& p_name) const;
  // "option 'NAME' takes no 'VALUE'; values offered: A, B" (or the number's domain).
  std::wstring valueRefusal(const CRhinoCommandOption& p_option, const std::wstring& p_value) const;

  ON_wString a_prompt;
  ON_wString a_promptDefault;
  // Set by acceptToken: the token was taken and reading goes on (a move, one of several picks).
  bool a_continue = false;
  bool a_acceptNothing = false;
  bool a_acceptNumber = false;
  bool a_acceptZero = true;
  std::vector<CRhinoCommandOption> a_options;
  int a_chosenOption = -1;
  result a_result = no_result;
  double a_number = 0;
  ON_3dPoint a_point = ON_3dPoint(0, 0, 0);
  ON_wString a_string;
  // Set by acceptToken when it refuses a token: why, in the designer's words (recorded with the
  // refusal; empty: the prompt is recorded).
  ON_wString a_refusal;
  // The token the last result was read from, and where.
  std::wstring a_token;
  std::string a_where;
};

class CRhinoGetPoint : public CRhinoGet {
 public:
  CRhinoGetPoint();

  // Points (construction-plane coordinates), <click P>, <click> (world), numbers with
  // AcceptNumber, _Enter with AcceptNothing. <move P> moves, then reading goes on. For each
  // point: projected onto the constraint, then OnMouseMove there, then DynamicDraw, then the
  // result `point`.
  result GetPoint(CRhinoHistory* p_history = nullptr, bool p_onMouseUp = false);

  // Called for every move and every point; do nothing here. An override may replace the point
  // with setCurrentPoint: DynamicDraw and the result then receive the new point.
  virtual void OnMouseMove(CRhinoViewport& p_viewport, unsigned int p_flags,
                           const ON_3dPoint& p_point, const pf::WindowPoint* p_windowPoint);
  // p_dc is the drawing context (none headless: null). Draws the rubber line of
  // DrawLineFromPoint, if any.
  virtual void DynamicDraw(void* p_dc, CRhinoViewport& p_viewport, const ON_3dPoint& p_point);

  // Constraints: points are projected onto the plane, the line or the curve (the nearest point
  // of its pieces, so a curve of zero-length pieces jumps to the nearest of its points). With
  // picking off the object allowed, a point is not moved. Each returns true on success; a curve
  // must be a line curve or a polycurve of line curves (its pieces may have zero length), and is
  // copied.
  bool Constrain(const ON_Plane& p_plane, bool p_allowPickingPointOffObject = false);
  bool Constrain(const ON_Line& p_line);
  bool Constrain(const ON_Curve& p_curve, bool p_allowPickingPointOffObject = false);
  void ClearConstraints();
  // The point where the active constraint puts a world point (plain name, for tests and
  // callers that want the projection without a get).
  ON_3dPoint ConstrainedPoint(const ON_3dPoint& p_world) const { return project(p_world); }
  // The active constraint: 0 none, 1 plane, 2 line, 3 curve (plain name).
  int ConstraintKind() const { return static_cast<int>(a_constraint); }
  // The curve of a curve constraint (null otherwise) and whether picking off it is allowed
  // (plain names).
  const ON_Curve* ConstraintCurve() const { return a_constraintCurve.get(); }
  bool AllowsPickingOffConstraint() const { return a_allowOff; }
  // The recorded snap points (plain name).
  const std::vector<ON_3dPoint>& SnapPoints() const { return a_snapPoints; }

  // The current point: where the last move or point was, after the constraint. OnMouseMove may
  // write it; DynamicDraw then draws there and GetPoint returns it (plain names).
  const ON_3dPoint& currentPoint() const { return a_currentPoint; }
  void setCurrentPoint(const ON_3dPoint& p_point) { a_currentPoint = p_point; }
  // Snap points, base point and ortho are recorded; they never move a typed point.
  void AddSnapPoint(const ON_3dPoint& p_point);
  void AddSnapPoints(int p_count, const ON_3dPoint* p_points);
  void ClearSnapPoints();
  int SnapPointCount() const { return static_cast<int>(a_snapPoints.size()); }
  void SetBasePoint(const ON_3dPoint& p_point, bool p_showDistance = false);
  // A rubber line from the point to the current point, drawn by this class's DynamicDraw.
  void DrawLineFromPoint(const ON_3dPoint& p_point, bool p_showDistance = false);
  void PermitOrthoSnap(bool p_permit = true) { a_orthoSnap = p_permit; }
  // The view the last answer came from: the standard view, also for Enter and options.
  CRhinoView* View() const;

  // Whether the point of the last `point` result was typed as coordinates ("x,y,z"), not
  // clicked (`<click P>`, `<click>`) (plain name).
  bool PointTyped() const { return a_pointTyped; }
  // The point of the last `point` result as it came, in world coordinates: after the
  // constraint's projection, before OnMouseMove moved it (plain name).
  const ON_3dPoint& DeliveredPoint() const { return a_delivered; }
  // Refuses the point of the last `point` result for the reason (one line): the token is
  // recorded as `refused TOKEN "REASON"` and counted as a refused token, so that under --strict
  // the run ends with code 2 after the top-level command, stderr naming the token and the
  // reason. The caller goes on asking (plain name).
  void RefusePoint(const wchar_t* p_reason);

 protected:
  result acceptToken(const std::wstring& p_token) override;
  // Projection, OnMouseMove, DynamicDraw; the point becomes the current point.
  void deliverPoint(const ON_3dPoint& p_world);
  void moveTo(const ON_3dPoint& p_world);
  ON_3dPoint project(const ON_3dPoint& p_world) const;

  enum class Constraint {
    None,
    Plane,
    Line,
    Curve,
  };
  Constraint a_constraint = Constraint::None;
  ON_Plane a_constraintPlane;
  ON_Line a_constraintLine;
  std::shared_ptr<const ON_Curve> a_constraintCurve;
  bool a_allowOff = false;
  ON_3dPoint a_currentPoint = ON_3dPoint::UnsetPoint;
  std::vector<ON_3dPoint> a_snapPoints;
  ON_3dPoint a_basePoint = ON_3dPoint(0, 0, 0);
  bool a_hasBasePoint = false;
  bool a_orthoSnap = true;
  ON_3dPoint a_lastMove = ON_3dPoint(0, 0, 0);
  bool a_pointTyped = false;
  ON_3dPoint a_delivered = ON_3dPoint::UnsetPoint;
  ON_3dPoint a_lineFrom = ON_3dPoint(0, 0, 0);
  bool a_hasLine = false;
};

// The objects that a transform getter draws transformed while the pointer moves. Keeps
// pointers: the objects must outlive the getter's use of the list.
class CRhinoXformObjectList {
 public:
  // 1 when added; 0 for a null object, a deleted one or one already in the list.
  int AddObject(const CRhinoObject* p_object);
  int Count() const { return static_cast<int>(a_objects.size()); }
  // The objects in the order added (plain name).
  const std::vector<const CRhinoObject*>& Objects() const { return a_objects; }

 private:
  std::vector<const CRhinoObject*> a_objects;
};

// A point getter that shows objects under a transform computed from the pointer. For each
// point (moved, clicked or typed): OnMouseMove, where this class calls CalculateTransform at the
// point and keeps its result, then DynamicDraw, which draws the rubber line and then each
// appended object under the kept transform (nothing while there is none), then the result.
class CRhinoGetXform : public CRhinoGetPoint {
 public:
  CRhinoGetXform();
  ~CRhinoGetXform() override;

  // Appends the list's objects (not already appended) to those drawn.
  void AppendObjects(const CRhinoXformObjectList& p_list);
  // As GetPoint.
  result GetXform(CRhinoHistory* p_history = nullptr);
  // The transform for the pointer at the point; false when there is none.
  virtual bool CalculateTransform(CRhinoViewport& p_viewport, const ON_3dPoint& p_point,
                                  ON_Xform& p_xform) = 0;

  void OnMouseMove(CRhinoViewport& p_viewport, unsigned int p_flags, const ON_3dPoint& p_point,
                   const pf::WindowPoint* p_windowPoint) override;
  void DynamicDraw(void* p_dc, CRhinoViewport& p_viewport, const ON_3dPoint& p_point) override;

  // The transform of the last point, and whether there was one (plain names).
  const ON_Xform& CurrentXform() const { return a_xform; }
  bool HasXform() const { return a_hasXform; }
  // The appended objects (plain name).
  const CRhinoXformObjectList& ObjectList() const { return a_list; }

 private:
  CRhinoXformObjectList a_list;
  ON_Xform a_xform = ON_Xform::IdentityTransformation;
  bool a_hasXform = false;
};

class CRhinoGetObject : public CRhinoGet {
 public:
  // Geometry filter bits (ObjectType() of the object's kind).
  enum geometry_type_filter {
    undefined_object = 0,
    point_object = 1,
    curve_object = 4,
    surface_object = 8,
    polysrf_object = 16,
    mesh_object = 32,
    instance_reference = 4096,
    text_dot = 8192,
    annotation_object = 512,
    any_object = 0xFFFFFFFF,
  };
  enum geometry_attribute_filter {
    closed_curve = 1,
    open_curve = 2,
  };

  // Preselection is off until EnablePreSelect is called: a getter reads the script unless its
  // caller takes the preselection.
  CRhinoGetObject();

  // <pick REF> tokens through the filters, each pick selecting, until p_max (0: no limit); or
  // _Enter once p_min are picked. With EnablePreSelect, a selection that passes the filters
  // and counts p_min..p_max is returned at once without reading.
  result GetObjects(int p_min = 1, int p_max = 1);
  void EnablePreSelect(bool p_enable = true, bool p_ignoreUnacceptablePreselectedObjects = true);
  void SetGeometryFilter(unsigned int p_filter) { a_filter = p_filter; }
  void SetGeometryAttributeFilter(unsigned int p_filter) { a_attributeFilter = p_filter; }
  // Whether an object passes the filters (live, selectable, kind, attributes).
  bool PassesFilters(const CRhinoObject& p_object) const;

  int ObjectCount() const { return static_cast<int>(a_objects.size()); }
  // The picked objects in pick order.
  const CRhinoObjRef& Object(int p_index) const;

 protected:
  result acceptToken(const std::wstring& p_token) override;

  unsigned int a_filter = any_object;
  unsigned int a_attributeFilter = 0;
  bool a_preSelect = false;
  bool a_ignoreUnacceptable = true;
  int a_min = 1;
  int a_max = 1;
  std::vector<CRhinoObjRef> a_objects;
};

class CRhinoGetNumber : public CRhinoGet {
 public:
  CRhinoGetNumber();
  // Numbers within the limits; _Enter gives the default when there is one (result number),
  // else nothing under AcceptNothing. Without a command prompt the getter's own, "Number", is
  // shown; the prompt's default text is the default number's, else SetCommandPromptDefault's.
  result GetNumber();
  void SetDefaultNumber(double p_number);
  void ClearDefault() { a_hasDefault = false; }
  void SetLowerLimit(double p_lower, bool p_strictlyGreater = false);
  void SetUpperLimit(double p_upper, bool p_strictlyLess = false);

 protected:
  result acceptToken(const std::wstring& p_token) override;
  bool a_hasDefault = false;
  double a_default = 0;
  bool a_hasLower = false;
  bool a_hasUpper = false;
  bool a_lowerStrict = false;
  bool a_upperStrict = false;
  double a_lower = 0;
  double a_upper = 0;
};

class CRhinoGetString : public CRhinoGet {
 public:
  CRhinoGetString();
  // A quoted string, or a word that matches no option name (options match first). _Enter
  // gives the default string, or "" (result nothing under AcceptNothing without a default).
  result GetString();
  void SetDefaultString(const wchar_t* p_default);

 protected:
  result acceptToken(const std::wstring& p_token) override;
  bool a_hasDefault = false;
  ON_wString a_default;
};

class CRhinoGetOption : public CRhinoGet {
 public:
  CRhinoGetOption();
  // An option; _Enter gives nothing when accepted.
  result GetOption();
};

// Asks for a string: success with the text, cancel, or nothing (an empty answer, only with
// p_acceptNothing).
CRhinoCommand::result RhinoGetString(const wchar_t* p_prompt, bool p_acceptNothing,
                                     ON_wString& p_result);
