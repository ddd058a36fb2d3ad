/*
 * Wraps the host application object: a script goes to the host after a trace line, and a refused
 * one becomes a ScriptError that carries the script text. Contexts are appended to that error, and
 * its report lists them in the order they were added. The document and view services ask for the
 * active document or view at each call, so neither is kept between calls.
 */
#include "hostkit/App.h"

#include "hostkit/HostUi.h"
#include "hostkit/alert.h"
#include "tracekit/File.h"

#include <boost/property_tree/info_parser.hpp>

#include <sstream>

namespace hostkit {

App::App() : a_Impl(RhinoApp()) {}

void App::runScript(std::wstring const& p_script, int p_echoMode) const {
  // Tracing must not decide whether the script runs: an error while writing the line is dropped
  // here.
  try {
    // One insertion: each one is a write of its own.
    traceFile() << (L"Running command : " + p_script + L"\n");
  } catch (...) {
  }
  if (!a_Impl.RunScript(p_script.c_str(), p_echoMode)) throw ScriptError(p_script);
}

void App::discardChanges() const {
  if (CRhinoDoc* l_doc = a_Impl.ActiveDoc()) l_doc->SetModifiedFlag(false);
}

ON_Xform App::viewportTransformation() const {
  ON_Xform l_xform;
  ON_Plane const l_world;
  ON_Plane const& l_cplane = pf::activeViewport().ConstructionPlane();
  if (l_cplane.xaxis == l_world.xaxis && l_cplane.yaxis == l_world.yaxis) {
    // With axes parallel to the world's a shift is enough: a plane with origin (5,0,0) gives the
    // translation (-5,0,0), which takes world (5,0,0) to (0,0,0).
    l_xform.Translation(l_world.origin - l_cplane.origin);
    return l_xform;
  }
  l_xform.Rotation(l_cplane, l_world);
  return l_xform;
}

void App::ScriptError::add_context(Context const& p_context) { a_Contexts.push_back(p_context); }

void App::ScriptError::add_context(std::wstring const& p_action,
                                   boost::property_tree::wptree const& p_data) {
  a_Contexts.push_back(Context{p_action, p_data});
}

std::wstring App::ScriptError::report() const {
  std::wostringstream l_text;
  l_text << L"The following command has failed:\n\t" << a_Script;
  if (!a_Contexts.empty()) {
    l_text << L"\n" << L"in the following context:\n";
    for (Context const& l_context : a_Contexts) {
      l_text << L"action: " << l_context.action << L"\n" << L"data:\n";
      boost::property_tree::write_info(l_text, l_context.data);
      l_text << L"\n\n";
    }
  }
  return l_text.str();
}

void App::ScriptError::alert() const { hostkit::alert(report().c_str()); }

}  // namespace hostkit
