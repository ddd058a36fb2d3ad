#pragma once
// The handle on the host application through which host scripts run, with two services of
// the active document and view. Built on the spot and copied freely.
#include <platform/rhino.h>

#include <boost/property_tree/ptree.hpp>

#include <list>
#include <string>

namespace hostkit {

class App {
 public:
  // What a caller was doing when a script failed, and the values it used.
  struct Context {
    std::wstring action;
    boost::property_tree::wptree data;
  };

  // A script the host refused, with the contexts its callers added on the way up (innermost
  // first). Not a std::exception: handlers name it.
  struct ScriptError {
    explicit ScriptError(std::wstring const& p_script) : a_Script(p_script) {}
    void add_context(Context const& p_context);
    void add_context(std::wstring const& p_action, boost::property_tree::wptree const& p_data);
    // The report, shown like hostkit::alert.
    std::wstring report() const;
    void alert() const;

    std::wstring a_Script;
    std::list<Context> a_Contexts;
  };

  App();

  // Traces "Running command : " + script and runs it with the host's echo mode (0 or 1);
  // throws ScriptError when the host refuses it.
  void runScript(std::wstring const& p_script, int p_echoMode) const;
  // Clears the modified flag of the active document (its objects stay as they are).
  void discardChanges() const;
  // World coordinates to the active view's construction-plane coordinates.
  ON_Xform viewportTransformation() const;

 private:
  CRhinoApp& a_Impl;
};

}  // namespace hostkit
