"""Small builders for scene templates: object nodes, interface widgets.

Positions of widgets are in the canvas's 1080 x 1920 reference units.
"""

WHITE = [1, 1, 1, 1]
# Panels are opaque: a panel over the HUD or over another panel shows only its own texts.
DARK = [0.09, 0.11, 0.16, 1]
ACCENT = [1.0, 0.62, 0.10, 1]
GREEN = [0.20, 0.74, 0.36, 1]
RED = [0.90, 0.26, 0.24, 1]
BLUE = [0.19, 0.49, 0.93, 1]


def node(name, components=None, children=None, **kw):
    n = {"name": name}
    for key in ("id", "tag", "layer", "active", "position", "rotation", "scale", "template"):
        if key in kw and kw[key] is not None:
            n[key] = kw[key]
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def comp(type_, enabled=None, **fields):
    c = {"type": type_}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def ref(id_):
    return {"ref": id_}


def rect(size=(100, 100), pos=(0, 0), anchor=(0.5, 0.5), pivot=None, stretch=None):
    """A RectTransform: a fixed-size box at an anchor, or stretched with margins."""
    if stretch is not None:
        left, bottom, right, top = stretch
        return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                    anchoredPosition=[(left - right) / 2, (bottom - top) / 2],
                    sizeDelta=[-(left + right), -(bottom + top)])
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                pivot=list(pivot or anchor), anchoredPosition=list(pos), sizeDelta=list(size))


def localized(key, kind="0"):
    return comp("TextLocalizer", key=key, texttype=kind)


def text(name, content, size=(900, 120), pos=(0, 0), anchor=(0.5, 0.5), font=64, color=WHITE,
         align="Center", key=None, kind="Text", bold=False, id=None, active=None, outline=0, extra=None,
         wrap=True):
    fields = {"text": content, "fontSize": font, "color": color, "alignment": align}
    if not wrap:
        fields["wrap"] = False  # one line, shrunk to fit in a long translation
    if kind == "TextMeshProUGUI":
        fields["bold"] = bold
    if outline:
        fields["outlineWidth"] = outline
    comps = [rect(size, pos, anchor), comp(kind, **fields)]
    if key:
        comps.append(localized(key, {"Text": "0", "TextMeshProUGUI": "1", "TextMeshPro": "2"}[kind]))
    return node(name, comps + (extra or []), id=id, active=active)


def image(name, sprite="rounded", size=(100, 100), pos=(0, 0), anchor=(0.5, 0.5), color=WHITE, children=None,
          id=None, active=None, stretch=None, tag=None, extra=None):
    r = rect(size, pos, anchor, stretch=stretch)
    return node(name, [r, comp("Image", sprite=sprite, color=color)] + (extra or []), children, id=id,
                active=active, tag=tag)


def button(name, label, target, operation, size=(640, 150), pos=(0, 0), anchor=(0.5, 0.5), color=ACCENT,
           key=None, font=60, id=None, active=None, component=None, label_color=WHITE, sprite="rounded",
           children=None, pivot=None, one_line=False):
    fields = {"target": ref(target), "operation": operation}
    if component:
        fields["component"] = component
    kids = []
    if label is not None:
        kids.append(text("Label", label, size=(size[0] - 40, size[1] - 20), font=font, color=label_color,
                         key=key, kind="TextMeshProUGUI", bold=True, wrap=not one_line))
    kids += children or []
    return node(name, [rect(size, pos, anchor, pivot), comp("Image", sprite=sprite, color=color),
                       comp("Button", **fields)], kids, id=id, active=active)


def panel(name, children, color=DARK, id=None, active=None, margin=(60, 260, 60, 260)):
    return image(name, "rounded", color=color, stretch=margin, children=children, id=id, active=active)


def canvas(name, children, order=0, id=None, active=None):
    return node(name, [comp("Canvas", sortingOrder=order)], children, id=id, active=active)
