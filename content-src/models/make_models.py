#!/usr/bin/env python3
"""Writes the model files of content/Models from the tables below.

    python3 content-src/models/make_models.py [OUTPUT_DIR]   (default: content/Models)

Files are y-up (the game negates Y when it reads them). The body's rest pose is built
by forward kinematics: each joint hangs from its parent at a bone length and an absolute
angle (degrees, counter-clockwise from +x, the figure facing +x). Every line's Length is
the distance of its two end nodes as written, so the first physics step snaps nothing.
"""
import math
import os
import sys

ROUND = 4  # decimals of the written positions; lengths are computed from the rounded values

# --- the body (0.xml) --------------------------------------------------------------------
# joint, parent, bone length, absolute angle, mass. NPivot (the pelvis) is the root; its
# height is chosen so that the heels stand on y = 0.
# The _1 (right) side leads slightly, the _2 (left) side trails: mirror images of each other.
BONES = [
    ("NSpine", "NPivot", 23.0, 95.0, 8.0),
    ("NChest", "NSpine", 22.0, 85.0, 14.0),
    ("NNeck", "NChest", 14.0, 88.0, 2.0),
    ("NHead", "NNeck", 10.0, 80.0, 3.0),
    ("NCrown", "NHead", 9.0, 95.0, 2.0),
    ("NShoulder_1", "NNeck", 6.0, -90.0, 2.0),
    ("NElbow_1", "NShoulder_1", 28.0, -80.0, 2.0),
    ("NWrist_1", "NElbow_1", 25.0, -70.0, 1.0),
    ("NKnuckles_1", "NWrist_1", 8.0, -75.0, 0.5),
    ("NShoulder_2", "NNeck", 6.0, -90.0, 2.0),
    ("NElbow_2", "NShoulder_2", 28.0, -100.0, 2.0),
    ("NWrist_2", "NElbow_2", 25.0, -110.0, 1.0),
    ("NKnuckles_2", "NWrist_2", 8.0, -105.0, 0.5),
    ("NKnee_1", "NPivot", 45.0, -85.0, 5.0),
    ("NAnkle_1", "NKnee_1", 43.0, -95.0, 2.0),
    ("NHeel_1", "NAnkle_1", 7.0, -110.0, 1.0),
    ("NToe_1", "NHeel_1", 20.0, 0.0, 1.0),
    ("NKnee_2", "NPivot", 45.0, -95.0, 5.0),
    ("NAnkle_2", "NKnee_2", 43.0, -85.0, 2.0),
    ("NHeel_2", "NAnkle_2", 7.0, -110.0, 1.0),
    ("NToe_2", "NHeel_2", 20.0, 0.0, 1.0),
]
PIVOT_MASS = 12.0

# Macro nodes: name and (child, weight) pairs.
MACROS = [
    ("MHeadCentre", [("NHead", 0.5), ("NCrown", 0.5)]),
    ("MShoulders", [("NShoulder_1", 0.5), ("NShoulder_2", 0.5)]),
    ("MHand_1", [("NWrist_1", 0.5), ("NKnuckles_1", 0.5)]),
    ("MHand_2", [("NWrist_2", 0.5), ("NKnuckles_2", 0.5)]),
    ("MFoot_1", [("NHeel_1", 0.5), ("NToe_1", 0.5)]),
    ("MFoot_2", [("NHeel_2", 0.5), ("NToe_2", 0.5)]),
]

# Lines: name, end 1, end 2, type. Bones are collisible Edges; Muscles only stiffen the torso
# and head of the rag doll. Physics relaxes lines in file order, one sweep per step, and the lines
# relaxed last hold best: so the limbs come first, from the hands and feet inwards, and the torso
# with its short shoulder links last.
LINES = []
for s in ("_1", "_2"):
    LINES += [
        ("EFoot" + s, "NHeel" + s, "NToe" + s, "Edge"),
        ("EInstep" + s, "NAnkle" + s, "NToe" + s, "Edge"),
        ("EHeel" + s, "NAnkle" + s, "NHeel" + s, "Edge"),
        ("EShin" + s, "NKnee" + s, "NAnkle" + s, "Edge"),
        ("EThigh" + s, "NPivot", "NKnee" + s, "Edge"),
    ]
for s in ("_1", "_2"):
    LINES += [
        ("EHand" + s, "NWrist" + s, "NKnuckles" + s, "Edge"),
        ("EForearm" + s, "NElbow" + s, "NWrist" + s, "Edge"),
        ("EUpperArm" + s, "NShoulder" + s, "NElbow" + s, "Edge"),
    ]
LINES += [
    ("EBelly", "NPivot", "NSpine", "Edge"),
    ("EChest", "NSpine", "NChest", "Edge"),
    ("ENeck", "NChest", "NNeck", "Edge"),
    ("EHead", "NNeck", "NHead", "Edge"),
    ("ESkull", "NHead", "NCrown", "Edge"),
    ("MTorso", "NPivot", "NChest", "Muscle"),
    ("MUpperTorso", "NSpine", "NNeck", "Muscle"),
    ("MHeadTilt", "NChest", "NHead", "Muscle"),
    ("MSkullTilt", "NNeck", "NCrown", "Muscle"),
    ("MShoulder_1", "NChest", "NShoulder_1", "Muscle"),
    ("MShoulder_2", "NChest", "NShoulder_2", "Muscle"),
    ("EClavicle_1", "NNeck", "NShoulder_1", "Edge"),
    ("EClavicle_2", "NNeck", "NShoulder_2", "Edge"),
]

# Figures of the base body: the torso (its chest capsule places the off-screen marker) and
# the feet.
BODY_CAPSULES = [("EBelly", 10.0, 0.0, 0.0), ("EChest", 11.0, 0.0, 0.0)]
BODY_TRIANGLES = [("NAnkle_1", "NHeel_1", "NToe_1"), ("NAnkle_2", "NHeel_2", "NToe_2")]

# --- the default skin (1.xml): limbs, neck and head; drawing only ---------------------------
SKIN_CAPSULES = [("ENeck", 4.5, 0.0, 0.0), ("ESkull", 8.5, 0.0, 0.0)]
for s in ("_2", "_1"):  # the far (left) side first, so the near side is drawn over it
    SKIN_CAPSULES += [
        ("EThigh" + s, 7.5, 0.0, 0.0), ("EShin" + s, 6.0, 0.0, 0.0),
        ("EUpperArm" + s, 5.0, 0.0, 0.0), ("EForearm" + s, 4.5, 0.0, 0.0),
        ("EHand" + s, 3.5, 0.0, 0.0),
    ]

# --- a scarf (GEAR_SCARF.xml): a knot at the back of the neck and a tail of cloth ----------
SCARF_NODES = [("NScarfKnot", (-3.0, 151.0)), ("NScarf1", (-8.0, 146.0)),
               ("NScarf2", (-13.0, 140.0)), ("NScarf3", (-18.0, 134.0))]
SCARF_MASS = 0.2
SCARF_ATTENUATION = 0.01
SCARF_LINES = [
    ("EScarfNeck", "NNeck", "NScarfKnot"), ("EScarfChest", "NChest", "NScarfKnot"),
    ("EScarfHead", "NHead", "NScarfKnot"),
    ("EScarf1", "NScarfKnot", "NScarf1"), ("EScarf2", "NScarf1", "NScarf2"),
    ("EScarf3", "NScarf2", "NScarf3"),
]
SCARF_CAPSULES = [("EScarf1", 2.5), ("EScarf2", 2.5), ("EScarf3", 2.0)]

# --- a box prop (PROP_BOX.xml): four corners, sides and diagonals ---------------------------
BOX_SIZE = 40.0
BOX_NODES = [("NPivot", (0.0, 0.0)), ("NCorner1", (BOX_SIZE, 0.0)),
             ("NCorner2", (BOX_SIZE, BOX_SIZE)), ("NCorner3", (0.0, BOX_SIZE))]
BOX_MASS = 2.0
BOX_LINES = [("ESide1", "NPivot", "NCorner1"), ("ESide2", "NCorner1", "NCorner2"),
             ("ESide3", "NCorner2", "NCorner3"), ("ESide4", "NCorner3", "NPivot"),
             ("EDiagonal1", "NPivot", "NCorner2"), ("EDiagonal2", "NCorner1", "NCorner3")]


def num(v):
    text = f"{v:.{ROUND}f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def length_text(a, b):
    return f"{math.dist(a, b):.9f}"


def rounded(p):
    return (round(p[0], ROUND) + 0.0, round(p[1], ROUND) + 0.0)


def body_pose():
    """Forward kinematics over BONES; the pivot height puts the heels on y = 0."""
    pos = {"NPivot": (0.0, 0.0)}
    for joint, parent, length, angle, _ in BONES:
        px, py = pos[parent]
        a = math.radians(angle)
        pos[joint] = (px + length * math.cos(a), py + length * math.sin(a))
    lift = -min(pos["NHeel_1"][1], pos["NHeel_2"][1])
    return {k: rounded((x, y + lift)) for k, (x, y) in pos.items()}


def masses():
    return {"NPivot": PIVOT_MASS, **{j: m for j, _, _, _, m in BONES}}


def node_xml(name, kind, p, extra=""):
    return f'    <{name} Type="{kind}" X="{num(p[0])}" Y="{num(p[1])}" Z="0"{extra}/>'


def lines_xml(lines, pos, collisible_types=("Edge",)):
    out = []
    for name, a, b, kind in lines:
        col = ' Collisible="true"' if kind in collisible_types else ""
        out.append(f'    <{name} Type="{kind}" End1="{a}" End2="{b}" '
                   f'Length="{length_text(pos[a], pos[b])}"{col}/>')
    return out


def capsules_xml(capsules):
    return [f'    <C{edge} Type="Capsule" Edge="{edge}" Radius1="{num(r)}" Margin1="{num(m1)}" '
            f'Margin2="{num(m2)}"/>' for edge, r, m1, m2 in capsules]


def triangles_xml(triangles, prefix):
    return [f'    <{prefix}{i} Type="Triangle" Node1="{a}" Node2="{b}" Node3="{c}"/>'
            for i, (a, b, c) in enumerate(triangles, 1)]


def scene(title, nodes=(), edges=(), figures=()):
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           f"<!-- {title}. Written by content-src/models/make_models.py: edit the tables there. -->",
           "<Scene>"]
    for tag, body in (("Nodes", nodes), ("Edges", edges), ("Figures", figures)):
        if body:
            out += [f"  <{tag}>", *body, f"  </{tag}>"]
    out.append("</Scene>")
    return "\n".join(out) + "\n"


def body_file(pos):
    mass = masses()
    body = ["NPivot"] + [j for j, *_ in BONES]
    nodes = [node_xml(n, "Node", pos[n], f' Mass="{num(mass[n])}" Collisible="true"') for n in body]
    # The camera sits at the chest; the detectors at the leading toe and at the chest.
    nodes.append(node_xml("Camera", "Node", pos["NChest"]))
    nodes.append(node_xml("DetectorH", "Node", (max(pos["NToe_1"][0], pos["NToe_2"][0]), 0.0)))
    nodes.append(node_xml("DetectorV", "Node", pos["NChest"]))
    for name, children in MACROS:
        x = sum(pos[c][0] * w for c, w in children)
        y = sum(pos[c][1] * w for c, w in children)
        pos[name] = rounded((x, y))
        attrs = f' NodesCount="{len(children)}"'
        attrs += "".join(f' ChildNode{i}="{c}"' for i, (c, _) in enumerate(children, 1))
        attrs += "".join(f' LCC{i}="{num(w)}"' for i, (_, w) in enumerate(children, 1))
        nodes.append(node_xml(name, "MacroNode", pos[name], attrs))
    total = sum(mass[n] for n in body)
    com = rounded((sum(pos[n][0] * mass[n] for n in body) / total,
                   sum(pos[n][1] * mass[n] for n in body) / total))
    attrs = f' NodesCount="{len(body)}"' + "".join(
        f' ChildNode{i}="{n}"' for i, n in enumerate(body, 1))
    nodes.append(node_xml("COM", "CenterOfMass", com, attrs))
    figures = capsules_xml(BODY_CAPSULES) + triangles_xml(BODY_TRIANGLES, "TFoot")
    return scene("The human body: skeleton, masses and rest pose", nodes,
                 lines_xml(LINES, pos), figures)


def skin_file():
    return scene("The default skin: limb, neck and head capsules", figures=capsules_xml(SKIN_CAPSULES))


def scarf_file(pos):
    pos = dict(pos)
    nodes = []
    for name, p in SCARF_NODES:
        pos[name] = rounded(p)
        nodes.append(node_xml(name, "Node", pos[name],
                              f' Mass="{num(SCARF_MASS)}" Cloth="true" '
                              f'Attenuation="{num(SCARF_ATTENUATION)}"'))
    edges = lines_xml([(n, a, b, "Edge") for n, a, b in SCARF_LINES], pos, collisible_types=())
    return scene("A scarf: cloth hanging from the neck", nodes, edges,
                 capsules_xml([(e, r, 0.0, 0.0) for e, r in SCARF_CAPSULES]))


def box_file():
    pos = {n: rounded(p) for n, p in BOX_NODES}
    nodes = [node_xml(n, "Node", pos[n], f' Mass="{num(BOX_MASS)}" Collisible="true"')
             for n, _ in BOX_NODES]
    edges = lines_xml([(n, a, b, "Edge") for n, a, b in BOX_LINES], pos)
    triangles = triangles_xml([("NPivot", "NCorner1", "NCorner2"),
                               ("NPivot", "NCorner2", "NCorner3")], "TBox")
    return scene("A box prop", nodes, edges, triangles)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "Models")
    os.makedirs(out_dir, exist_ok=True)
    pos = body_pose()
    files = {"0.xml": body_file(pos), "1.xml": skin_file(),
             "GEAR_SCARF.xml": scarf_file(pos), "PROP_BOX.xml": box_file()}
    for name, text in files.items():
        with open(os.path.join(out_dir, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    print("wrote", ", ".join(files), "to", os.path.normpath(out_dir))


if __name__ == "__main__":
    main()
