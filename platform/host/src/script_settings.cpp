// Directives on the view and the application settings: @cplane and @setting.
//
//   @cplane world | origin=P xaxis=V yaxis=V   the active viewport's construction plane (the
//                                              y axis is made normal to x, both unitized)
//   @setting tracking-color|selected-color 0xBBGGRR | ortho on|off | ortho-angle DEG |
//            pick-radius R (model units)
#include <platform/host/app.h>
#include <platform/host/script.h>
#include <platform/host/selection_color.h>
#include <platform/host/viewport.h>
#include <platform/on/string.h>

#include <cmath>
#include <map>

namespace pf {

namespace {

std::string text(std::wstring const& p) { return wideToUtf8(p); }

// Reads a word of the form name=x,y,z. For the name origin and the word "origin=1,2,0", the part
// after the seven characters of "origin=" goes to parsePoint. The prefix is compared first because
// substr would throw its own exception on a word shorter than the prefix.
ON_3dPoint pointArgument(std::wstring const& p_word, std::wstring const& p_name,
                         std::string const& p_where) {
  std::wstring const l_prefix = p_name + L"=";
  ON_3dPoint l_point;
  if (p_word.compare(0, l_prefix.size(), l_prefix) != 0 ||
      !parsePoint(p_word.substr(l_prefix.size()), l_point))
    throw ScriptSyntaxError(
        p_where, "@cplane expects " + text(l_prefix) + "x,y,z, not " + quotedToken(p_word));
  return l_point;
}

// The three arguments must come in the order origin, xaxis, yaxis, since each word is checked
// against one fixed name. The viewport is changed only after the whole line has been accepted.
void setConstructionPlane(std::vector<std::wstring> const& p_words, std::string const& p_where) {
  if (p_words.size() == 1 && p_words[0] == L"world") {
    activeViewport().SetConstructionPlane(ON_Plane::World_xy);
    return;
  }
  if (p_words.size() != 3)
    throw ScriptSyntaxError(p_where, "@cplane takes world, or origin=P xaxis=V yaxis=V");
  ON_3dPoint const l_origin = pointArgument(p_words[0], L"origin", p_where);
  ON_3dVector const l_x(pointArgument(p_words[1], L"xaxis", p_where));
  ON_3dVector const l_y(pointArgument(p_words[2], L"yaxis", p_where));
  ON_Plane const l_plane(l_origin, l_x, l_y);
  // The length of the cross product is the product of both lengths and the sine of the angle, so
  // this tests the angle whatever the scale: axes of length 1000 and 0.001 at a right angle give 1
  // against a limit of 1e-12. The comparison includes equality so that a zero axis, which gives 0
  // on both sides, is refused.
  if (ON_CrossProduct(l_x, l_y).Length() <= 1e-12 * l_x.Length() * l_y.Length() ||
      !l_plane.IsValid())
    throw ScriptSyntaxError(p_where, "@cplane: the axes must be non-zero and not parallel");
  activeViewport().SetConstructionPlane(l_plane);
}

// Each branch checks its value before it calls a setter, so a line that throws leaves the setting
// as it was.
void setSetting(std::vector<std::wstring> const& p_words, std::string const& p_where) {
  if (p_words.size() != 2) throw ScriptSyntaxError(p_where, "@setting takes a name and a value");
  std::wstring const& l_name = p_words[0];
  std::wstring const& l_value = p_words[1];
  CRhinoAppSettings& l_settings = RhinoApp().AppSettings();
  // The value as a positive finite number, or the setting's script error.
  auto const positive = [&]() {
    double l_number = 0;
    // The test is written as not greater than zero so that NaN, for which every comparison is
    // false, is refused along with zero and negative numbers. Infinity passes that test and needs
    // the isfinite check.
    if (!parseNumber(l_value, l_number) || !(l_number > 0) || !std::isfinite(l_number))
      throw ScriptSyntaxError(
          p_where,
          "@setting " + text(l_name) + " expects a positive number, not " + quotedToken(l_value));
    return l_number;
  };
  if (l_name == L"tracking-color" || l_name == L"selected-color") {
    std::size_t l_end = 0;
    unsigned long l_colour = 0;
    // Requires a lower-case 0x with at least one character after it.
    bool l_ok = l_value.size() > 2 && l_value.compare(0, 2, L"0x") == 0;
    if (l_ok) {
      try {
        // stoul throws when there is no digit or the number is too large, and otherwise stops at
        // the first character that isn't a hex digit, leaving the count of characters read in
        // l_end.
        l_colour = std::stoul(l_value.substr(2), &l_end, 16);
      } catch (std::exception const&) {
        l_ok = false;
      }
    }
    // The whole value must have been read: "0x12G" has three characters after the prefix but l_end
    // is 2, so it is refused. Fewer than six digits are accepted, and 0xFF is 255, which is pure
    // red because red is the lowest byte.
    if (!l_ok || l_end != l_value.size() - 2 || l_colour > 0xFFFFFFul)
      throw ScriptSyntaxError(
          p_where, "@setting " + text(l_name) + " expects 0xBBGGRR, not " + quotedToken(l_value));
    ON_Color const l_color(static_cast<unsigned int>(l_colour));
    if (l_name == L"tracking-color")
      l_settings.SetTrackingColor(l_color);
    else
      RhinoSetSelectedObjectColor(l_color);
  } else if (l_name == L"ortho") {
    if (l_value != L"on" && l_value != L"off")
      throw ScriptSyntaxError(p_where,
                              "@setting ortho expects on or off, not " + quotedToken(l_value));
    l_settings.SetOrthoMode(l_value == L"on");
  } else if (l_name == L"ortho-angle") {
    // The value is parsed inside the numeric branches, not up front, since on, off and the colours
    // would fail as positive numbers.
    l_settings.SetOrthoAngle(positive());
  } else if (l_name == L"pick-radius") {
    l_settings.SetPickRadius(positive());
  } else {
    throw ScriptSyntaxError(p_where, "unknown setting " + quotedToken(l_name));
  }
}

}  // namespace

// Fills the map it is given, because the two handlers are local to this file and can't be named by
// registerBuiltInDirectives. A name that is already in the map keeps its handler.
void addSettingDirectives(std::map<std::string, DirectiveHandler>& p_map) {
  p_map.emplace("cplane", setConstructionPlane);
  p_map.emplace("setting", setSetting);
}

}  // namespace pf
