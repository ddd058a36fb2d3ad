#pragma once
// The probe's piping commands share these: reading the command's input (strings quoted,
// numbers, points), naming objects by runtime serial and circles by their index in the element,
// and the command base that prints "error ..." for whatever the run throws.
#include <platform/rhino.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "../../../support/FollowDocument.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "PipingElementUD.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/failure.h"
#include "nominalSize/Key.h"

namespace piping_probe {

using tw::ConnectionCircle;
using tw::PipingElementUD;

inline ON_UUID commandId(unsigned char p_n) {
  ON_UUID l_id = {0x5D3A7C10, 0x2E4B, 0x4A61, {0x9C, 0x17, 0x3B, 0x8E, 0x64, 0xD2, 0x0D, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}
// The id of command p_n of a group of the probe's commands (one source file each).
inline ON_UUID commandId(unsigned char p_group, unsigned char p_n) {
  ON_UUID l_id = commandId(p_n);
  l_id.Data4[6] = p_group;
  return l_id;
}

inline void print(std::string const& p) { RhinoApp().Print("%s\n", p.c_str()); }

inline std::string narrowOf(std::wstring const& p) {
  return ON_String(ON_wString(p.c_str())).Array();
}

inline std::wstring getString() {
  CRhinoGetString l_get;
  l_get.SetCommandPrompt(L"Text");
  if (l_get.GetString() != CRhinoGet::string) throw std::runtime_error("no text");
  return l_get.String();
}

inline double getNumber() {
  CRhinoGetNumber l_get;
  l_get.SetCommandPrompt(L"Number");
  if (l_get.GetNumber() != CRhinoGet::number) throw std::runtime_error("no number");
  return l_get.Number();
}

inline int getInt() { return static_cast<int>(getNumber()); }

inline ON_3dPoint getPoint() {
  CRhinoGetPoint l_get;
  l_get.SetCommandPrompt(L"Point");
  if (l_get.GetPoint() != CRhinoGet::point) throw std::runtime_error("no point");
  return l_get.Point();
}

inline nominalSize::Key getKey() {
  return nominalSize::Key::Get_Instance(nominalSize::DN(static_cast<unsigned>(getNumber())));
}

// Rounding noise below 10^-9 (of rotated networks) printed as 0.
// Whether numbers are printed whole (the shortest text that reads back the same double) instead
// of with six significant digits ("%g"); PF_Digits sets it.
inline bool& wholeNumbers() {
  static bool s_whole = false;
  return s_whole;
}

inline std::string text(double p) {
  char l_buffer[32];
  double const l_value = std::fabs(p) < 1e-9 ? 0.0 : p;
  if (wholeNumbers())
    return std::string(l_buffer, std::to_chars(l_buffer, l_buffer + sizeof l_buffer, l_value).ptr);
  std::snprintf(l_buffer, sizeof l_buffer, "%g", l_value);
  return l_buffer;
}

inline std::string text(ON_3dPoint const& p) {
  return text(p.x) + "," + text(p.y) + "," + text(p.z);
}

inline std::string text(ON_3dVector const& p) {
  return text(p.x) + "," + text(p.y) + "," + text(p.z);
}

inline CRhinoObject* objectOf(CRhinoDoc& p_doc, unsigned p_serial) {
  CRhinoObjectIterator l_it(p_doc, CRhinoObjectIterator::all_objects);
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
    if (l_object->RuntimeSerialNumber() == p_serial && !l_object->IsDeleted()) return l_object;
  throw std::runtime_error("no object #" + std::to_string(p_serial));
}

inline PipingElementUD* getElement(CRhinoDoc& p_doc) {
  PipingElementUD* const l_element =
      PipingElementUD::Get(objectOf(p_doc, static_cast<unsigned>(getNumber())));
  if (!l_element) throw std::runtime_error("no piping data");
  return l_element;
}

inline ConnectionCircle* getCircle(CRhinoDoc& p_doc) {
  PipingElementUD* const l_element = getElement(p_doc);
  return dynamic_cast<ConnectionCircle*>(l_element->getLink(getInt()));
}

// "#S I" of a circle.
inline std::string nameOf(ConnectionCircle const* p) {
  return "#" + std::to_string(p->get_element()->get_owner()->RuntimeSerialNumber()) + " " +
         std::to_string(p->getIndex());
}

class PipingCommand : public CRhinoScriptCommand {
 public:
  PipingCommand(const wchar_t* p_name, unsigned char p_id)
      : a_name(p_name), a_id(commandId(p_id)) {}
  ON_UUID CommandUUID() override { return a_id; }
  const wchar_t* EnglishCommandName() override { return a_name; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    try {
      twtest::followDocument(p_context.m_doc);
      hostkit::Doc l_doc(p_context.m_doc);
      run(p_context.m_doc, l_doc);
      return success;
    } catch (tw::ImpossibleConnectionException const&) {
      print("error impossible connection");
    } catch (hostkit::CommandException const& l_error) {
      print("error command " + std::to_string(l_error.status));
    } catch (...) {
      print("error " + narrowOf(hostkit::failureText(__FILE__, __LINE__)));
    }
    return failure;
  }
  virtual void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) = 0;

 private:
  const wchar_t* a_name;
  ON_UUID a_id;
};

}  // namespace piping_probe
