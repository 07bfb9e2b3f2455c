"""Joins the rag-doll bodies of a character's armature: every bone that
carries a Rigidbody gets a CharacterJoint to the nearest bone above it that
carries one, so the figure falls as one body. Used by the guard and special
enemy templates."""
from ui import comp, ref

# Swing and twist limits (degrees) by bone; others get DEFAULT.
LIMITS = {
    "spine": (30, 20), "head": (35, 30),
    "thigh_L": (50, 15), "thigh_R": (50, 15), "shin_L": (60, 5), "shin_R": (60, 5),
    "arm_L": (70, 30), "arm_R": (70, 30), "forearm_L": (70, 10), "forearm_R": (70, 10),
}
DEFAULT = (45, 20)


def has_body(n):
    return any(c["type"] == "Rigidbody" for c in n.get("components", []))


def join(armature, prefix="bone_"):
    def visit(n, above):
        if has_body(n):
            n.setdefault("id", prefix + n["name"])
            if above is not None:
                swing, twist = LIMITS.get(n["name"], DEFAULT)
                n["components"].append(comp("CharacterJoint", connectedBody=ref(above["id"]), swingLimit=swing,
                                            twistLimit=twist))
            above = n
        for c in n.get("children", []):
            visit(c, above)
    visit(armature, None)
    return armature
