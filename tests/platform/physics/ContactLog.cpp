#include "PhysicsTestKit.h"

namespace sl::test {
SL_REGISTER(ContactLog) {}
}  // namespace sl::test
