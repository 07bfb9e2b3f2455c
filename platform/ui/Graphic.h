// Base of the widgets that draw something on a canvas (images, texts, the
// slider, the joystick). Not a component class of its own: each widget
// registers its fields, `color` among them.
//
// The overlay builder calls draw() once per frame for every enabled graphic
// of a drawn object, in draw order (see Layout.h), with the object's
// placement and the tint of a Button on the same object (white without one).
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Layout.h"

namespace sl::ui {
class Painter;
}

namespace sl {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};

    virtual void draw(ui::Painter& painter, const ui::Placement& at, Color tint) = 0;
};

// A base-class member as a member of T, for ClassBuilder<T>::field.
template <class T, class M, class B>
M T::*own(M B::*member) {
    return static_cast<M T::*>(member);
}

inline Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace sl
