#include "attribute/sdk/ObjectCloner.h"

namespace attribute {
namespace sdk {

ObjectCloner::Finisher ObjectCloner::a_Finisher = [](ObjectCloner::Clones&) {};

}  // namespace sdk
}  // namespace attribute
