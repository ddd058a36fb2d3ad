/*
 * Holds a pipe's class, key, diameter and attribute values apart from the catalogue, taken from an
 * XML item or from a catalogue pipe. Such copies can be compared, and updateCatalogPipe writes one
 * back to the catalogue. toTree needs a copy made from a catalogue pipe, since the others have no
 * a_pipe.
 */
#include "pipe/io/Pipe.h"

#include "common/core/TW_error.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/ParseError.h"
#include "nominalSize/io/Key.h"

namespace pipingStandard {
namespace pipe {
namespace io {

Pipe::Pipe(Class* p_class, Tree& p_item, Units const& p_units)
    : attribute::sdk::io::WithAttributeValues(p_item), a_class(p_class), a_pipe(nullptr) {
  xml::AttributeParser l_parser;
  nominalSize::io::KeyReference const l_key(l_parser);
  nominalSize::io::PipeDiameter l_diameter(l_parser, p_units);
  // The key and the diameter were given the parser beforehand, so create() may be called only
  // after this.
  l_parser.parse(p_item);
  a_key = l_key.create();
  a_diameter = l_diameter.create();
  for (auto const& l_sub : p_item)
    if (!l_sub.second.empty()) throw xml::ParseError(L"Unexpected node '" + l_sub.first + L"'.");
}

// Keeps the address of p_pipe, which must therefore still exist when toTree is called.
Pipe::Pipe(pipingStandard::pipe::Pipe const& p_pipe)
    : attribute::sdk::io::WithAttributeValues(p_pipe),
      a_class(p_pipe.a_class),
      a_key(p_pipe.a_key),
      a_diameter(p_pipe.a_diameter),
      a_pipe(&p_pipe) {}

// Leaves out a_pipe, so a copy that was read can equal one taken from the catalogue.
bool Pipe::operator==(Pipe const& p) const {
  return a_class == p.a_class && a_key == p.a_key && a_diameter == p.a_diameter &&
         a_values == p.a_values;
}

Tree Pipe::toTree() const {
  pipingStandard::pipe::Pipe const* const l_return = a_pipe;
  TW_ASSERT(l_return);
  Tree l_item = attribute::sdk::io::WithAttributeValues::toTree();
  xml::putAttribute(l_item, L"DN", std::to_wstring(l_return->a_key.get_DN().get_val()));
  nominalSize::io::PipeDiameter(l_return->a_diameter).toTree(l_item);
  return l_item;
}

void Pipe::updateCatalogPipe(Pipe const& p) {
  pipingStandard::pipe::Pipe const& l_pipe = p.a_class->get(p.a_key);
  pipingStandard::pipe::Pipe& l_catalogPipe = p.a_class->setDiameter(l_pipe.a_key, p.a_diameter);
  l_catalogPipe.set_attributeValues(p.a_values);
}

PendingAttributes& pendingAttributes() {
  static PendingAttributes s_pending;
  return s_pending;
}

}  // namespace io
}  // namespace pipe
}  // namespace pipingStandard
