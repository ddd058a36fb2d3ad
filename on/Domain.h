#pragma once
// The empty marker at the root of the N-dimensional shape domains.

namespace on {

template <int N>
class Domain {};

}  // namespace on
