/*
 * Builds the command options through which the user picks a tapping, elbow or pipe class and a
 * nominal diameter. The three class options share one template, which looks up the default class,
 * opens the catalogue and preselects the entry whose key is the default's id. The diameter option
 * is filled from the list of known keys instead. Callers receive a raw pointer, and for a class
 * option it can be null.
 */
#include "pipeline/Options.h"

#include <list>

#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "nominalSize/Catalog.h"

namespace tw {
namespace pipeline {

namespace {

// The option over the class catalogue with the default class selected.
template <class Option, class C, class Catalogue>
Option* newClassOption(wchar_t const* p_label, Catalogue* (*p_catalogue)(),
                       typename Option::SelectionCallback p_handler, bool p_scripted,
                       wchar_t const* p_title) {
  C* const l_default = C::Default();
  // A kind with no default class yields no option. newParameters refuses a null pipe or tapping
  // option but lets a null elbow option pass.
  if (!l_default) return nullptr;
  try {
    Catalogue* const l_catalogue = p_catalogue();
    return new Option(p_label, l_catalogue, std::move(p_handler),
                      l_catalogue->a_items->find(l_default->id()), p_scripted, p_title);
  } catch (nominalSize::BadCatalogKeys<std::wstring> const& l_error) {
    // The user gets the catalogue's own message here, so callers just let the exception through.
    hostkit::alert(l_error.message().c_str());
    throw hostkit::CommandException(3);
  }
}

}  // namespace

Parameters::TappingOption* newTappingOption(Parameters::TappingOption::SelectionCallback p_handler,
                                            bool p_scripted) {
  return newClassOption<Parameters::TappingOption, tw::tapping::Class>(
      L"Tappings", &tw::tapping::Class::Catalog, std::move(p_handler), p_scripted,
      L"Choose tapping class");
}

Parameters::ElbowOption* newElbowOption(Parameters::ElbowOption::SelectionCallback p_handler,
                                        bool p_scripted) {
  return newClassOption<Parameters::ElbowOption, pipingStandard::elbow::Class>(
      L"Elbows", &pipingStandard::elbow::Class::Get_Catalog, std::move(p_handler), p_scripted,
      L"Choose elbow family");
}

Parameters::PipeOption* newPipeOption(Parameters::PipeOption::SelectionCallback p_handler,
                                      bool p_scripted) {
  return newClassOption<Parameters::PipeOption, pipingStandard::pipe::Class>(
      L"Pipes", &pipingStandard::pipe::Class::Get_Catalog, std::move(p_handler), p_scripted,
      L"Choose pipe class");
}

NdOption* newNdOption(NdOption::SelectionCallback p_handler, bool p_scripted) {
  std::list<nominalSize::Key> const l_keys = nominalSize::Key::Keys();
  return new NdOption(std::move(p_handler), nominalSize::Key::Default(), l_keys.begin(),
                      l_keys.end(), p_scripted);
}

}  // namespace pipeline
}  // namespace tw
