// A box of the shared box mesh placed for the merged-mesh tests: where it
// stands, how big, turned about y, and whether it is solid (opaque), so it
// hides what lies inside it.
#pragma once

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Math.h"

namespace sl::test {

struct PlacedBox {
    Vec3 position;  // centre
    Vec3 scale{1};
    float turnDegrees = 0;  // about y
    bool solid = true;

    Mat4 matrix() const {
        Mat4 m = glm::translate(Mat4(1), position);
        m = glm::rotate(m, glm::radians(turnDegrees), Vec3(0, 1, 0));
        return glm::scale(m, scale);
    }
};

}  // namespace sl::test
