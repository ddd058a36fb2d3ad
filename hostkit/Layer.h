#pragma once
// A value wrapper of one host layer: whether it is a piping layer (the layer "Piping network"
// or one below it), the piping root, sub-layers and layer paths.
//
// It holds a pointer to the host's layer table entry and stays valid as long as that entry.
// Names are compared exactly (case-sensitive).
#include <platform/rhino.h>

#include <boost/filesystem/path.hpp>
#include <boost/optional.hpp>

#include <list>
#include <string>

namespace hostkit {

class Doc;

class Layer {
 public:
  explicit Layer(CRhinoLayer const* p_layer) : a_Layer(p_layer) {}

  operator ON_Layer() const;
  ON_wString const& get_name() const;
  int index() const;
  bool has_parent() const;
  // The immediate parent; a top-level layer is an assertion.
  Layer get_parent() const;
  bool isPiping() const;
  // Puts the attributes on this layer, with colour, linetype, material and plot sources taken
  // from the parent.
  void setLayer(ON_3dmObjectAttributes& p_attributes) const;

  // A child layer named p_name with the given settings (their id is not kept: a copy of
  // another layer's settings may be given).
  Layer addSubLayer(Doc& p_doc, std::wstring const& p_name, ON_Layer p_settings);
  // The first child with that name in table order (deleted layers included).
  boost::optional<Layer> subLayer(Doc const& p_doc, std::wstring const& p_name) const;
  std::list<Layer> subLayers(Doc const& p_doc) const;
  // The names from below p_base down to this layer.
  boost::filesystem::path relativePath(Layer const& p_base) const;

  // Finds, restores or creates the top-level layer "Piping network".
  static Layer GetPipingRoot(Doc& p_doc);
  // Makes sure the current layer is a piping layer: creates the root when there is none
  // (with a notice) and makes it current; false, after an alert, when the current layer is
  // outside an existing root.
  static bool CurrentIsPiping(Doc& p_doc);

  static std::wstring const& PipingRootName();

 private:
  static bool HasPipingRoot(Doc& p_doc);

  CRhinoLayer const* a_Layer;
};

}  // namespace hostkit
