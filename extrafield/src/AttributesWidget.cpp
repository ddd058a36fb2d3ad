/*
 * Builds the rows of the Attributes page from the category tree and keeps them in step with the
 * objects shown. initWidgetCreators has to run before populate, which asks each view's type for a
 * creator and binds the new row to its view. setObjects then refreshes the rows in a_widgets and
 * records the object ids, from which shownObjects later finds the objects again.
 */
#include "extrafield/src/AttributesWidget.h"

#include <platform/host/app.h>
#include <platform/host/doc.h>
#include <platform/host/object.h>
#include <platform/ui/rhino_ui.h>

#include <algorithm>

#include "attribute/sdk/Type.h"
#include "common/core/TW_error.h"
#include "extrafield/src/ViewCategory.h"
#include "extrafield/src/widget/ComboBox.h"
#include "extrafield/src/widget/EditBox.h"

namespace extrafields {

namespace {

class EditWidgetCreator : public attribute::sdk::EditWidgetCreator {
 public:
  attribute::Widget* create(std::wstring const& p_label) const override {
    return new widget::EditBox(p_label);
  }
};

class ComboCreator : public attribute::sdk::WidgetCreator {
 public:
  explicit ComboCreator(std::list<std::wstring> const& p_literals) : a_literals(p_literals) {}
  attribute::Widget* create(std::wstring const& p_label) const override {
    return new widget::ComboBox(p_label, a_literals);
  }

 private:
  // A reference, not a copy: the list must outlive this creator.
  std::list<std::wstring> const& a_literals;
};

class ComboCreatorCreator : public attribute::sdk::ComboCreatorCreator {
 public:
  attribute::sdk::WidgetCreator* create(std::list<std::wstring> const& p_literals) override {
    return new ComboCreator(p_literals);
  }
};

}  // namespace

void initWidgetCreators() {
  // Each registers itself as the instance and lives until the process ends.
  if (!attribute::sdk::EditWidgetCreator::_Instance()) new EditWidgetCreator;
  if (!attribute::sdk::ComboCreatorCreator::_Instance()) new ComboCreatorCreator;
}

AttributesWidget::AttributesWidget() : a_built(false) { SetIndentItems(true); }

AttributesWidget::~AttributesWidget() = default;

void AttributesWidget::populate(ViewCategory const& p_category,
                                std::list<attribute::ValueWidget*>& p_widgets, int p_indent) {
  for (auto const& l_view : p_category.a_attributes) {
    // l_row owns the widget until it moves into a_rows; p_widgets receives a bare pointer, valid
    // only as long as a_rows keeps the row.
    std::unique_ptr<attribute::Widget> l_row(
        l_view->a_type->widgetCreator()->create(l_view->name()));
    auto* const l_widget = dynamic_cast<attribute::ValueWidget*>(l_row.get());
    TW_ASSERT(l_widget);
    l_widget->bind(l_view.get());
    CRhinoUiOptionsListCtrlItem& l_item = l_widget->item();
    l_item.SetIndentLevel(p_indent);
    int const l_status = AddItem(&l_item);
    TW_ASSERT(l_status >= 0);
    p_widgets.push_back(l_widget);
    a_rows.push_back(std::move(l_row));
  }
  std::vector<std::pair<unsigned, ViewCategory const*>> l_subCategories;
  for (auto const& l_entry : p_category.a_subCategories)
    l_subCategories.emplace_back(l_entry.second.second, l_entry.second.first.get());
  // The pairs compare by their number first, which puts the sub-categories in creation order
  // whatever order their container has.
  std::sort(l_subCategories.begin(), l_subCategories.end());
  for (auto const& l_entry : l_subCategories) {
    auto l_separator = std::make_unique<CRhinoUiOptionsListCtrlSeparator>();
    l_separator->SetIndentLevel(p_indent);
    l_separator->SetLabel(l_entry.second->name().c_str());
    int const l_status = AddItem(l_separator.get());
    TW_ASSERT(l_status >= 0);
    a_separators.push_back(std::move(l_separator));
    // Called with indent 0 for a category holding a, which holds b, this gives separator a at 0,
    // separator b at 1 and the rows of b at 2.
    populate(*l_entry.second, p_widgets, p_indent + 1);
  }
}

void AttributesWidget::setObjects(AttributeView::Objects const& p_objects) {
  bool const l_pending = std::any_of(a_widgets.begin(), a_widgets.end(),
                                     [](auto const* p_widget) { return p_widget->isChanged(); });
  // Has to come before a_objectIds is refilled below: with OldSelection=Yes the command writes to
  // the ids still held here, those of the objects shown until now.
  if (l_pending &&
      RhinoMessageBox(L"Some attribute values have been changed. Do you want to save them ?", L"",
                      MB_YESNO) == IDYES)
    RhinoApp().RunScript(L"! _-XF_SetValues _OldSelection=_Yes _Enter", 0);
  for (attribute::ValueWidget* l_widget : a_widgets) l_widget->refresh(p_objects);
  // All value rows are hidden first, then those that have a value are displayed and shown again.
  // Separators are not touched, so a category name stays even when its rows are hidden.
  for (attribute::ValueWidget* l_widget : a_widgets) HideItem(&l_widget->item(), true);
  for (attribute::ValueWidget* l_widget : a_widgets) {
    if (!l_widget->a_attributeValue) continue;
    l_widget->display();
    HideItem(&l_widget->item(), false);
  }
  a_objects = p_objects;
  // The ids are kept beside the pointers because replacing an object gives the document a new
  // object under the same id.
  a_objectIds.clear();
  for (CRhinoObject const* l_object : p_objects) a_objectIds.push_back(l_object->ModelObjectId());
}

std::list<CRhinoObject const*> AttributesWidget::shownObjects() const {
  std::list<CRhinoObject const*> l_objects;
  CRhinoDoc* const l_doc = RhinoApp().ActiveDoc();
  if (!l_doc) return l_objects;
  // An id that the active document does not find is left out, so the result can be shorter than
  // the list given to setObjects; without an active document it is empty.
  for (ON_UUID const& l_id : a_objectIds)
    if (CRhinoObject const* const l_object = l_doc->LookupObject(l_id))
      l_objects.push_back(l_object);
  return l_objects;
}

}  // namespace extrafields
