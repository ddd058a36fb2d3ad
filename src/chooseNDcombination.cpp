/*
 * Asks in a modal dialog which diameters replace those of a relation, one row per key. Whenever a
 * choice is made, each row is refilled with the diameters that still fit the choices in the other
 * rows. OK stays disabled until each row has a choice, and the choices are then collected in row
 * order. Too many keys, or a dialog closed without OK, end in an exception instead of a partial
 * list.
 */
#include "chooseNDcombination.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>

#include <boost/optional.hpp>

#include <platform/ui/controls.h>
#include <platform/ui/rhino_ui.h>

#include "common/core/TW_error.h"
#include "gui/Resources.h"
#include "nominalSize/io/Key.h"

namespace tw {

TooManyNDkeys::TooManyNDkeys(std::size_t p_count)
    : std::runtime_error("At most " + std::to_string(g_NDcombinationRows) +
                         " diameters can be replaced at once; the selection holds " +
                         std::to_string(p_count) + ".") {}

namespace {

// Row i has its text at 11015 + 2i and its combo at 11016 + 2i, so row 2 uses 11019 and 11020.
int const g_firstStatic = 11015;

std::wstring textOf(nominalSize::Key const& p_key) {
  std::wostringstream l_text;
  l_text << p_key;
  return l_text.str();
}

// The only diameters of the combinations of a relation over one key, ascending.
std::list<nominalSize::Key> diametersOf(NDcombination const& p_relation) {
  std::list<nominalSize::Key> l_diameters;
  for (NDcombination::Combination const& l_combination : p_relation.a_values)
    l_diameters.push_back(l_combination.front());
  return l_diameters;
}

class NDcombinationChooser : public CRhinoDialog {
 public:
  explicit NDcombinationChooser(NDcombination const& p_combinations)
      : CRhinoDialog(11009), a_combSet(&p_combinations) {}

  std::list<nominalSize::Key> const& result() const { return a_result; }

 protected:
  // Rows live in a std::list because their window controls cannot be copied or moved. The key
  // points into the caller's relation.
  struct Row {
    nominalSize::Key const* key = nullptr;
    std::list<nominalSize::Key> offered;
    CStatic text;
    CComboBox combo;

    // The combo index is used as a position in the offered list, so the combo must show its
    // strings in the order they were added, without sorting.
    boost::optional<nominalSize::Key> choice() const {
      int const l_index = combo.GetCurSel();
      if (l_index == CB_ERR) return boost::none;
      return *std::next(offered.begin(), l_index);
    }
    // Refills the combo and restores the choice, which has to be read while the old list and
    // selection still exist. The choice must be in the new list: a row is never narrowed by its
    // own choice.
    void fill(std::list<nominalSize::Key> const& p_diameters) {
      boost::optional<nominalSize::Key> const l_choice = choice();
      combo.ResetContent();
      offered = p_diameters;
      for (nominalSize::Key const& l_key : offered) combo.AddString(textOf(l_key).c_str());
      if (!l_choice) return;
      auto const l_last = offered.end();
      auto const l_it = std::find(offered.begin(), l_last, *l_choice);
      TW_ASSERT(l_it != l_last);
      int const l_status = combo.SetCurSel(static_cast<int>(std::distance(offered.begin(), l_it)));
      TW_ASSERT(l_status != CB_ERR);
    }
  };

  BOOL OnInitDialog() override {
    // Set before refresh() runs, which enables or disables this button.
    a_ok = GetDlgItem(IDOK);
    int l_i = 0;
    for (nominalSize::Key const& l_key : a_combSet->a_keys) {
      NDcombination const l_combSet = a_combSet->project({l_key});
      TW_ASSERT(!l_combSet.a_values.empty());
      a_rows.emplace_back();
      Row& l_row = a_rows.back();
      l_row.key = &l_key;
      l_row.text.SubclassDlgItem(static_cast<UINT>(g_firstStatic + 2 * l_i), this);
      l_row.combo.SubclassDlgItem(static_cast<UINT>(g_firstStatic + 2 * l_i + 1), this);
      l_row.fill(diametersOf(l_combSet));
      ++l_i;
    }
    refresh();
    for (Row& l_row : a_rows) {
      l_row.text.SetWindowText(textOf(*l_row.key).c_str());
      l_row.text.ShowWindow(SW_SHOW);
      l_row.combo.ShowWindow(SW_SHOW);
    }
    return CRhinoDialog::OnInitDialog();
  }

  void DoDataExchange(CDataExchange* p_dx) override {
    CRhinoDialog::DoDataExchange(p_dx);
    if (!p_dx->m_bSaveAndValidate) return;
    // Cleared first, so a second validation does not append to the result of an earlier one.
    a_result.clear();
    for (Row const& l_row : a_rows) {
      boost::optional<nominalSize::Key> const l_val = l_row.choice();
      TW_ASSERT(l_val);
      a_result.push_back(*l_val);
    }
  }

  void onChoice() {
    if (!a_refresh) return;
    a_refresh = false;
    // The destructor sets the flag again even when refresh() throws; otherwise later choices would
    // be ignored.
    struct Again {
      bool& flag;
      ~Again() { flag = true; }
    } const l_again{a_refresh};
    refresh();
  }

  DECLARE_MESSAGE_MAP()

 private:
  // Each row offers the diameters that complete the other rows' choices.
  void refresh() {
    a_ok->EnableWindow(TRUE);
    // Keys and targets are paired by position. Rows are built in the order of a_keys, and the
    // pairing needs Keys to iterate in that same order.
    NDcombination::Keys l_fixed;
    NDcombination::Combination l_targets;
    for (Row const& l_row : a_rows) {
      boost::optional<nominalSize::Key> const l_choice = l_row.choice();
      if (!l_choice) {
        a_ok->EnableWindow(FALSE);
        continue;
      }
      l_fixed.insert(*l_row.key);
      l_targets.push_back(*l_choice);
    }
    for (Row& l_row : a_rows) {
      NDcombination::Keys l_others;
      NDcombination::Combination l_otherTargets;
      auto l_target = l_targets.begin();
      for (nominalSize::Key const& l_key : l_fixed) {
        // Leaves out the row's own choice so that it can still be changed. With combinations (65,
        // 40), (80, 40) and (80, 25), choosing 40 in the second row leaves 65 and 80 in the first,
        // while the second still offers 25 and 40.
        if (!(l_key == *l_row.key)) {
          l_others.insert(l_key);
          l_otherTargets.push_back(*l_target);
        }
        ++l_target;
      }
      l_row.fill(diametersOf(a_combSet->restrict(l_others, l_otherTargets).project({*l_row.key})));
    }
  }

  NDcombination const* a_combSet;
  CWnd* a_ok = nullptr;
  std::list<Row> a_rows;
  std::list<nominalSize::Key> a_result;
  bool a_refresh = true;
};

// Only the combos have handlers, hence the even numbers. The eight entries serve eight rows; a
// further row needs its own entry here.
BEGIN_MESSAGE_MAP(NDcombinationChooser, CRhinoDialog)
ON_CBN_SELENDOK(11016, &NDcombinationChooser::onChoice)
ON_CBN_SELENDOK(11018, &NDcombinationChooser::onChoice)
ON_CBN_SELENDOK(11020, &NDcombinationChooser::onChoice)
ON_CBN_SELENDOK(11022, &NDcombinationChooser::onChoice)
ON_CBN_SELENDOK(11024, &NDcombinationChooser::onChoice)
ON_CBN_SELENDOK(11026, &NDcombinationChooser::onChoice)
ON_CBN_SELENDOK(11028, &NDcombinationChooser::onChoice)
ON_CBN_SELENDOK(11030, &NDcombinationChooser::onChoice)
END_MESSAGE_MAP()

}  // namespace

std::list<nominalSize::Key> chooseNDcombination(NDcombination const& p_combinations) {
  if (p_combinations.a_keys.size() > static_cast<std::size_t>(g_NDcombinationRows))
    throw TooManyNDkeys(p_combinations.a_keys.size());
  gui::registerDialogs();
  NDcombinationChooser l_dialog(p_combinations);
  if (l_dialog.DoModal() != IDOK) throw CancelNDcombinationChoice();
  // Returned by value, as the dialog and its list end with this function.
  return l_dialog.result();
}

}  // namespace tw
