#pragma once
// tw::NdOption: the command option "NominalDiameter" through which the designer chooses the
// nominal diameter of what a picker builds, among the offered diameters. The command line shows
// the selected diameter; choosing the option opens the list chooser, or, in a run from a
// script, reads the diameter typed at the prompt "Choose ND". Every selection becomes the
// process-wide default diameter.

#include <list>
#include <string>

#include <boost/function.hpp>

#include "nominalSize/Key.h"
#include "pick/OptionItem.h"

namespace tw {

class NdOption : public pick::OptionItem {
 public:
  typedef std::list<nominalSize::Key> Domain;
  typedef boost::function<void(nominalSize::Key const&)> SelectionCallback;

  // Offers the keys of the range; the first equal to the default is selected ("get_selected()
  // != a_domain.end()" when the default is not offered).
  NdOption(SelectionCallback p_callback, nominalSize::Key const& p_default,
           Domain::const_iterator p_first, Domain::const_iterator p_last, bool p_scripted);
  // Virtual: subclasses override changed, and owners delete through this class.
  virtual ~NdOption();
  NdOption(NdOption const&) = delete;
  NdOption& operator=(NdOption const&) = delete;

  Domain::const_iterator get_selected() const { return a_selected; }
  Domain const& domain() const { return a_domain; }
  // The diameter of the last choice by the designer (at first the default).
  nominalSize::Key const& current() const { return a_current; }

  // Selects the entry, makes its key the default diameter and runs the change hook.
  void select(Domain::const_iterator p_position);
  // Replaces the offered diameters: the selected one is kept silently when still offered,
  // otherwise the first is selected.
  void setDomain(Domain const& p_domain);
  // The offered diameters, the preferred ones first (in their order), then the others.
  Domain preferedDomain() const;

  // The choice: the list chooser "Choose ND", or the typed diameter; then the callback. A typed
  // text that is no diameter in the current display raises the reader's error (nothing
  // changes); a diameter not offered is alerted "Unknown key: '...'." with the offered
  // diameters on a second line and ends the command (hostkit::CommandException 3), the
  // selection unchanged.
  void update() override;
  // "NominalDiameter" with the selected diameter's option text.
  int addOption(pick::PointPicker* p_owner) override;
  // Runs after every selection made through select; nothing here.
  virtual void changed();

 private:
  Domain a_domain;
  Domain::const_iterator a_selected;
  SelectionCallback a_callback;
  nominalSize::Key a_current;
  bool a_scripted;
};

// The list chooser over the keys (their option texts, the current key preselected); the
// positions of the chosen keys. A cancelled chooser raises gui::ListDialog::Cancel.
std::list<NdOption::Domain::const_iterator> chooseNdInList(NdOption::Domain const& p_keys,
                                                           std::wstring const& p_title,
                                                           nominalSize::Key const& p_current);

}  // namespace tw
