#pragma once
// The options list of the Attributes page: one row per attribute view of the tree, under
// separator rows that carry the category names, and the objects whose values it shows. One list
// exists at a time; XF_SetValues reaches its pending values through it.
#include <platform/on/uuid.h>
#include <platform/ui/pages.h>

#include <list>
#include <memory>
#include <vector>

#include "attribute/sdk/WidgetCreator.h"
#include "common/instance/singleton.h"
#include "extrafield/src/AttributeView.h"
#include "extrafield/src/attribute/Widget.h"

namespace extrafields {

class ViewCategory;

class AttributesWidget : public CRhinoUiOptionsListCtrl,
                         public instance::singleton<AttributesWidget, 0> {
 public:
  // A second list is the assertion "_Instance() == 0".
  AttributesWidget();
  ~AttributesWidget() override;

  // The rows of the category at that indentation: its views, then each sub-category (in
  // creation order) as a separator followed by its rows one level deeper.
  void populate(ViewCategory const& p_category, std::list<attribute::ValueWidget*>& p_widgets,
                int p_indent);
  // Shows the objects' values. Pending values are offered for saving first: Yes writes them
  // to the objects shown until now.
  void setObjects(AttributeView::Objects const& p_objects);
  // The objects shown last that are still in the document, each in its current version (an
  // object replaced since is found by its id).
  std::list<CRhinoObject const*> shownObjects() const;

  bool a_built;
  std::list<attribute::ValueWidget*> a_widgets;
  AttributeView::Objects a_objects;

 private:
  std::vector<ON_UUID> a_objectIds;
  std::vector<std::unique_ptr<attribute::Widget>> a_rows;
  std::vector<std::unique_ptr<CRhinoUiOptionsListCtrlSeparator>> a_separators;
};

// Makes the two widget creators the attribute types hand out, when they do not exist yet.
void initWidgetCreators();

}  // namespace extrafields
