#pragma once
// The empty common base of continuous and discrete variables.

namespace constraint {

class AbstractVariable {
 public:
  virtual ~AbstractVariable() = default;
};

}  // namespace constraint
