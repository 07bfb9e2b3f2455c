/*
 * Projects the object's position to the screen, works out a pixel scale there, and draws the text
 * around that point.
 */
#include "platform/ui/TextMeshPro.h"

#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"

namespace sl {

SL_REGISTER(TextMeshPro) {
    ui::describeTextFields(c, true);
    c.field("wrapWidth", &TextMeshPro::wrapWidth);
}

std::optional<TextMeshPro::ScreenText> TextMeshPro::screenText() const {
    if (!isActiveAndEnabled() || text.empty() || !ui::WorldProjection::worldToScreen()) return std::nullopt;
    if (auto* r = gameObject().getComponent<MeshRenderer>(); r && !r->enabled()) return std::nullopt;
    auto p = ui::WorldProjection::worldToScreen()(transform().position());
    if (!p) return std::nullopt;
    ScreenText s{*p, 1};
    // The 0.1 makes font units tenths of a world unit: at 50 pixels per unit and scale 2, the
    // factor is 10, so fontSize 10 gives 100 pixels.
    if (p->pixelsPerUnit > 0) s.pixelsPerUnit = 0.1f * p->pixelsPerUnit * transform().lossyScale().y;
    else s.pixelsPerUnit = float(Screen::width()) / Canvas::kReferenceSize.x;
    return s;
}

void TextMeshPro::drawInWorld(ui::Painter& painter, const ScreenText& at) {
    ui::TextDraw d = drawStyle(at.pixelsPerUnit, Color{});
    d.wrap = wrapWidth > 0;
    d.fit = false;  // placed at a point: there is no box to fit
    // Times 10 returns to pixels per world unit: wrapWidth 4 at factor 5 reaches 100 pixels to
    // each side.
    const float halfWidth = d.wrap ? 0.5f * wrapWidth * at.pixelsPerUnit * 10.0f : 0.0f;
    const Vec2 p = at.point.position;
    // The rectangle has no height, and no width without wrapping, so alignment works around the
    // point itself.
    painter.text(text, {{p.x - halfWidth, p.y}, {p.x + halfWidth, p.y}}, d);
}

}  // namespace sl
