#pragma once
// gui::editAngleValues: the modal editor of a short list of angles in degrees (the map's keys,
// ascending): the designer adds a value typed in the edit box (0 < x < 180), removes the
// selected one (never the last), and confirms or cancels. The mapped values are carried along;
// an added angle gets a default one.

#include <map>
#include <set>
#include <string>

namespace gui {

namespace detail {
// Runs the dialog over the keys, edited in place; true on OK.
bool editAngleKeys(std::wstring const& p_title, std::set<float>& p_keys);
}  // namespace detail

// Edits the working map in place (the edits stay also after a cancel). On OK the target map
// receives the working map's entries and the result is true; on cancel the target is untouched.
template <class Mapped>
bool editAngleValues(std::wstring const& p_title, std::map<float, Mapped>& p_target,
                     std::map<float, Mapped>& p_working) {
  std::set<float> l_keys;
  for (auto const& l_entry : p_working) l_keys.insert(l_entry.first);
  bool const l_ok = detail::editAngleKeys(p_title, l_keys);
  for (auto l_it = p_working.begin(); l_it != p_working.end();)
    l_it = l_keys.count(l_it->first) ? std::next(l_it) : p_working.erase(l_it);
  for (float const l_key : l_keys) p_working.emplace(l_key, Mapped());
  if (!l_ok) return false;
  p_target.clear();
  p_target.insert(p_working.begin(), p_working.end());
  return true;
}

}  // namespace gui
