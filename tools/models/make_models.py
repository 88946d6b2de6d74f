# Builds every model of the game as a glTF binary, one file per model, in one friendly low-poly
# style: flat colours, bevelled boxes, few faces. Run headless with Blender (3.4):
#
#   blender -b --factory-startup --python-exit-code 1 --python tools/models/make_models.py -- content/Models [NAME...]
#
# Coordinates below are the game's: x right, y up, z forward (a model faces +z); `to_blender`
# turns them into Blender's frame, which the glTF exporter turns back. Node names are what the
# game poses (LegL, LegR, ArmL, ArmR, Head, Spin, Work, Door, Stage1..Stage3); a material named
# "Tint" is drawn in the look's colour.
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

PALETTE = {
    "skin": "#f2c29b", "hair": "#5a3a22", "hair2": "#d9a441", "hair3": "#2b2b2b", "pants": "#3d4a6b",
    "shoe": "#4a3426", "white": "#ffffff", "eye": "#2a2a2a", "straw": "#e8cf7a", "red": "#d9534f",
    "wood": "#b07a47", "wood_dark": "#7a5230", "metal": "#9aa5b1", "metal_dark": "#5f6b78",
    "soil": "#8b5a2b", "soil_dark": "#6e4522", "leaf": "#5fb84a", "leaf_dark": "#3f8f3a",
    "wheat": "#e6c35c", "corn": "#f2a93b", "bread": "#c98a4b", "popcorn": "#fff3c4", "popbox": "#ff6f3c",
    "carrot": "#f08a24", "tomato": "#e0402c", "potato": "#b58a55", "strawberry": "#e0405a",
    "pumpkin": "#f28c28", "sunflower": "#f5d442", "milk": "#f4f1e6", "cheese": "#f7c948",
    "coin": "#ffcc33", "coin_rim": "#e0a800", "cow": "#ffffff", "cow_spot": "#3a3a3a", "pink": "#f4a6b8",
    "chicken": "#fafafa", "beak": "#f2a93b", "comb": "#e53935", "glass": "#cfe8f5", "blue": "#4f86c6",
    "orange": "#f0ad4e", "wall": "#f4efe6", "sand": "#e8d6a0", "grill": "#3a3a3a", "fire": "#ff7a2e",
    "arrow": "#ffdd33", "arrow_dark": "#7a5a00", "pad": "#ffffff", "locked": "#9aa0a6", "jar": "#e05050",
    "green": "#4caf50", "juice": "#ff9a2e", "oil": "#e8c23a", "hay": "#d8c070", "floor": "#efe2c8", "pebble": "#cbb98a", "lamp": "#fff1b8", "office_floor": "#cfd8dc", "grass_light": "#a8d672",
    "apple": "#a5cf3a",
}

_materials = {}


def to_blender(v):
    x, y, z = v
    return Vector((x, -z, y))


def material(name):
    key = name
    if key in _materials:
        return _materials[key]
    mat = bpy.data.materials.new("Tint" if name == "tint" else name)
    hexa = PALETTE.get(name, "#ffffff")
    r, g, b = (int(hexa[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
    # Blender's base colour is linear; the exporter writes it as it stands, and the game draws
    # colours as written, so store the sRGB values straight.
    mat.diffuse_color = (r, g, b, 1)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes.get("Principled BSDF")
    bsdf.inputs["Base Color"].default_value = (r, g, b, 1)
    bsdf.inputs["Roughness"].default_value = 0.9
    mat.use_backface_culling = True
    _materials[key] = mat
    return mat


class Part:
    """One node: pieces of mesh around a pivot (the node's origin), in game coordinates."""

    def __init__(self, name, pivot=(0, 0, 0), parent=None):
        self.name, self.pivot, self.parent = name, pivot, parent
        self.bm = bmesh.new()
        self.mats = []

    def _mat_index(self, color):
        if color not in self.mats:
            self.mats.append(color)
        return self.mats.index(color)

    def _place(self, geom_verts, center, color, rot=None):
        c = Vector(center) - Vector(self.pivot)
        m = Matrix.Translation(to_blender(c))
        if rot:
            axis, deg = rot
            blender_axis, sign = {"x": ("X", 1), "y": ("Z", 1), "z": ("Y", -1)}[axis]
            m = m @ Matrix.Rotation(math.radians(deg) * sign, 4, blender_axis)
        bmesh.ops.transform(self.bm, matrix=m, verts=geom_verts)
        index = self._mat_index(color)
        faces = {f for v in geom_verts for f in v.link_faces}
        for f in faces:
            f.material_index = index
            f.smooth = False

    def box(self, size, center, color, bevel=0.0, rot=None):
        sx, sy, sz = size
        new = bmesh.ops.create_cube(self.bm, size=1.0)["verts"]
        bmesh.ops.scale(self.bm, vec=Vector((sx, sz, sy)), verts=new)
        if bevel > 0:
            edges = list({e for v in new for e in v.link_edges})
            res = bmesh.ops.bevel(self.bm, geom=edges + new, offset=min(bevel, min(size) * 0.45), segments=1,
                                  profile=0.5, affect="EDGES")
            new = list({v for f in res["faces"] for v in f.verts} | {v for v in new if v.is_valid})
            new = [v for v in new if v.is_valid]
        self._place(new, center, color, rot)

    def cyl(self, radius, height, center, color, segments=10, radius_top=None, axis="y", rot=None):
        r2 = radius if radius_top is None else radius_top
        new = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segments, radius1=radius,
                                    radius2=r2, depth=height)["verts"]
        if axis == "x":
            bmesh.ops.rotate(self.bm, cent=Vector(), matrix=Matrix.Rotation(math.radians(90), 4, "Y"), verts=new)
        elif axis == "z":
            bmesh.ops.rotate(self.bm, cent=Vector(), matrix=Matrix.Rotation(math.radians(90), 4, "X"), verts=new)
        self._place(new, center, color, rot)

    def ball(self, radius, center, color, scale=(1, 1, 1), detail=1):
        new = bmesh.ops.create_icosphere(self.bm, subdivisions=detail, radius=radius)["verts"]
        sx, sy, sz = scale
        bmesh.ops.scale(self.bm, vec=Vector((sx, sz, sy)), verts=new)
        self._place(new, center, color)

    def ring(self, r_in, r_out, a0, a1, y, height, color, steps=2):
        """A flat band of a ring between two angles (degrees from +x towards +z), its top at y."""
        top, bottom = [], []
        for k in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * k / steps)
            for r in (r_in, r_out):
                x, z = r * math.cos(a), r * math.sin(a)
                top.append(self.bm.verts.new(to_blender(Vector((x, y, z)) - Vector(self.pivot))))
                bottom.append(self.bm.verts.new(to_blender(Vector((x, y - height, z)) - Vector(self.pivot))))
        index = self._mat_index(color)
        faces = []
        for k in range(steps):
            i, o, i2, o2 = 2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 3
            # Wound so the top faces up and the sides face out of the band.
            faces.append(self.bm.faces.new((top[i], top[i2], top[o2], top[o])))
            faces.append(self.bm.faces.new((top[o], top[o2], bottom[o2], bottom[o])))
            faces.append(self.bm.faces.new((top[i2], top[i], bottom[i], bottom[i2])))
        for f in faces:
            f.material_index = index
            f.smooth = False
        bmesh.ops.recalc_face_normals(self.bm, faces=faces)

    def build(self, objects):
        mesh = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for color in self.mats:
            mesh.materials.append(material(color))
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        if self.parent is not None:
            parent = objects[self.parent]
            obj.parent = parent
            obj.location = to_blender(Vector(self.pivot) - Vector(parent_pivot(self.parent, objects)))
        else:
            obj.location = to_blender(self.pivot)
        objects[self.name] = obj
        obj["pivot"] = list(self.pivot)
        return obj


def parent_pivot(name, objects):
    return tuple(objects[name]["pivot"])


# ---- characters ------------------------------------------------------------------------------

def person(parts, hat=None, hair="hair", shirt="tint", apron=False, long_hair=False):
    """About 1.6 tall with a big head; legs and arms pivot at hip and shoulder."""
    root = Part("Body", (0, 0, 0))
    root.box((0.46, 0.5, 0.3), (0, 0.78, 0), shirt, bevel=0.08)
    root.box((0.44, 0.1, 0.28), (0, 0.56, 0), "pants", bevel=0.03)
    if apron:
        root.box((0.34, 0.38, 0.04), (0, 0.72, 0.16), "white", bevel=0.01)
    parts.append(root)
    head = Part("Head", (0, 1.04, 0))
    head.box((0.42, 0.4, 0.38), (0, 1.26, 0), "skin", bevel=0.12)
    head.box((0.05, 0.07, 0.02), (-0.09, 1.27, 0.19), "eye")
    head.box((0.05, 0.07, 0.02), (0.09, 1.27, 0.19), "eye")
    head.box((0.44, 0.12, 0.4), (0, 1.45, -0.01), hair, bevel=0.05)
    if long_hair:
        head.box((0.44, 0.32, 0.1), (0, 1.3, -0.17), hair, bevel=0.04)
    if hat == "straw":
        head.cyl(0.38, 0.04, (0, 1.5, 0), "straw", segments=12)
        head.cyl(0.22, 0.14, (0, 1.58, 0), "straw", segments=12, radius_top=0.2)
        head.cyl(0.225, 0.04, (0, 1.53, 0), "red", segments=12)
    elif hat == "cap":
        head.box((0.44, 0.12, 0.42), (0, 1.51, 0), "tint", bevel=0.05)
        head.box((0.34, 0.03, 0.16), (0, 1.47, 0.26), "tint")
    elif hat == "visor":
        head.box((0.46, 0.06, 0.44), (0, 1.47, 0), "green")
        head.box((0.36, 0.03, 0.14), (0, 1.46, 0.26), "green")
    parts.append(head)
    for side, x in (("L", -0.13), ("R", 0.13)):
        leg = Part("Leg" + side, (x, 0.5, 0))
        leg.box((0.17, 0.42, 0.2), (x, 0.3, 0), "pants", bevel=0.05)
        leg.box((0.18, 0.1, 0.26), (x, 0.05, 0.03), "shoe", bevel=0.04)
        parts.append(leg)
        ax = -0.3 if side == "L" else 0.3
        arm = Part("Arm" + side, (ax, 0.98, 0))
        arm.box((0.13, 0.36, 0.14), (ax, 0.82, 0), shirt, bevel=0.05)
        arm.ball(0.075, (ax, 0.62, 0), "skin")
        parts.append(arm)


def farmer(parts):
    person(parts, hat="straw")


def worker(parts):
    person(parts, hat="cap")


def cashier(parts):
    person(parts, hat="visor", apron=True)


def customer_a(parts):
    person(parts)


def customer_b(parts):
    person(parts, hair="hair2", long_hair=True)


def customer_c(parts):
    person(parts, hair="hair3", hat="cap")


def customer_d(parts):
    person(parts, hair="hair2", long_hair=False, apron=False)


# ---- animals ---------------------------------------------------------------------------------

def cow(parts):
    body = Part("Body")
    body.box((0.8, 0.62, 1.5), (0, 0.82, 0), "cow", bevel=0.16)
    body.box((0.82, 0.3, 0.4), (0, 0.92, 0.2), "cow_spot", bevel=0.08)
    body.box((0.5, 0.24, 0.36), (0.16, 0.96, -0.45), "cow_spot", bevel=0.06)
    body.ball(0.13, (0, 0.5, -0.25), "pink")
    body.cyl(0.03, 0.5, (0, 0.85, -0.8), "cow_spot", segments=6, rot=("x", 30))
    parts.append(body)
    head = Part("Head", (0, 1.0, 0.7))
    head.box((0.5, 0.46, 0.5), (0, 1.08, 0.92), "cow", bevel=0.12)
    head.box((0.46, 0.2, 0.18), (0, 0.94, 1.18), "pink", bevel=0.06)
    head.box((0.06, 0.08, 0.02), (-0.14, 1.18, 1.17), "eye")
    head.box((0.06, 0.08, 0.02), (0.14, 1.18, 1.17), "eye")
    head.cyl(0.05, 0.2, (-0.22, 1.36, 0.9), "straw", segments=6, radius_top=0.02)
    head.cyl(0.05, 0.2, (0.22, 1.36, 0.9), "straw", segments=6, radius_top=0.02)
    parts.append(head)
    for side, x, z in (("L", -0.24, 0.5), ("R", 0.24, 0.5), ("L", -0.24, -0.5), ("R", 0.24, -0.5)):
        leg = Part("Leg" + side, (x, 0.55, z))
        leg.box((0.18, 0.5, 0.18), (x, 0.28, z), "cow", bevel=0.05)
        leg.box((0.19, 0.08, 0.19), (x, 0.04, z), "cow_spot")
        parts.append(leg)


def chicken(parts):
    body = Part("Body")
    body.ball(0.2, (0, 0.24, 0), "chicken", scale=(1, 0.9, 1.15), detail=1)
    body.box((0.08, 0.16, 0.14), (0, 0.32, -0.2), "chicken", bevel=0.03, rot=("x", -30))
    body.box((0.05, 0.12, 0.16), (-0.19, 0.25, -0.02), "chicken", bevel=0.02)
    body.box((0.05, 0.12, 0.16), (0.19, 0.25, -0.02), "chicken", bevel=0.02)
    body.cyl(0.02, 0.08, (-0.06, 0.04, 0), "beak", segments=5)
    body.cyl(0.02, 0.08, (0.06, 0.04, 0), "beak", segments=5)
    parts.append(body)
    head = Part("Head", (0, 0.36, 0.14))
    head.ball(0.11, (0, 0.44, 0.17), "chicken")
    head.cyl(0.035, 0.08, (0, 0.43, 0.3), "beak", segments=5, radius_top=0.005, axis="z")
    head.box((0.03, 0.08, 0.1), (0, 0.56, 0.16), "comb", bevel=0.01)
    head.box((0.025, 0.03, 0.02), (-0.06, 0.47, 0.26), "eye")
    head.box((0.025, 0.03, 0.02), (0.06, 0.47, 0.26), "eye")
    parts.append(head)


# ---- crops: Stage1 sprout, Stage2 young plant, Stage3 the harvest unit ------------------------

def sprout(parts, leaf="leaf"):
    s1 = Part("Stage1")
    s1.box((0.06, 0.14, 0.02), (-0.03, 0.07, 0), leaf, rot=("z", 20))
    s1.box((0.06, 0.14, 0.02), (0.03, 0.07, 0), leaf, rot=("z", -20))
    parts.append(s1)
    s2 = Part("Stage2")
    for i in range(3):
        a = i * 120
        x, z = 0.06 * math.cos(math.radians(a)), 0.06 * math.sin(math.radians(a))
        s2.box((0.07, 0.26, 0.03), (x, 0.13, z), leaf, rot=("z", 15 if i % 2 else -15))
    parts.append(s2)


def crop(name_fn):
    def make(parts):
        sprout(parts)
        s3 = Part("Stage3")
        name_fn(s3)
        parts.append(s3)
    return make


def wheat_unit(p):
    for i, (x, z) in enumerate(((-0.06, 0), (0.06, 0), (0, 0.06), (0, -0.06), (0, 0))):
        p.cyl(0.012, 0.3, (x, 0.15, z), "wheat", segments=4)
        p.ball(0.045, (x, 0.34, z), "wheat", scale=(0.8, 1.8, 0.8), detail=1)
    p.cyl(0.07, 0.04, (0, 0.16, 0), "wood_dark", segments=8)


def corn_unit(p):
    p.ball(0.1, (0, 0.2, 0), "corn", scale=(0.9, 2.0, 0.9))
    p.box((0.09, 0.3, 0.03), (-0.08, 0.16, 0), "leaf", rot=("z", 18))
    p.box((0.09, 0.3, 0.03), (0.08, 0.16, 0), "leaf", rot=("z", -18))


def carrot_unit(p):
    p.cyl(0.1, 0.3, (0, 0.15, 0), "carrot", segments=8, radius_top=0.02, rot=("x", 180))
    p.box((0.04, 0.14, 0.04), (-0.03, 0.36, 0), "leaf", rot=("z", 20))
    p.box((0.04, 0.14, 0.04), (0.03, 0.36, 0), "leaf", rot=("z", -20))


def round_unit(color, r=0.15, squash=1.0, top="leaf"):
    def make(p):
        p.ball(r, (0, r * squash, 0), color, scale=(1, squash, 1), detail=2)
        p.cyl(0.02, 0.06, (0, 2 * r * squash + 0.02, 0), top, segments=5)
    return make


def strawberry_unit(p):
    p.cyl(0.13, 0.24, (0, 0.13, 0), "strawberry", segments=8, radius_top=0.03, rot=("x", 180))
    p.cyl(0.1, 0.03, (0, 0.26, 0), "leaf", segments=6)


def milk_unit(parts):
    p = Part("Bottle")
    p.cyl(0.12, 0.3, (0, 0.15, 0), "milk", segments=10)
    p.cyl(0.06, 0.1, (0, 0.34, 0), "milk", segments=8)
    p.cyl(0.065, 0.04, (0, 0.4, 0), "blue", segments=8)
    p.cyl(0.125, 0.06, (0, 0.16, 0), "blue", segments=10)
    parts.append(p)


def egg_unit(parts):
    p = Part("Egg")
    p.ball(0.14, (0, 0.17, 0), "white", scale=(1, 1.3, 1), detail=2)
    parts.append(p)


def grass_unit(parts):
    p = Part("Hay")
    p.cyl(0.2, 0.28, (0, 0.2, 0), "hay", segments=10, axis="x")
    p.cyl(0.205, 0.04, (-0.06, 0.2, 0), "wood_dark", segments=10, axis="x")
    p.cyl(0.205, 0.04, (0.06, 0.2, 0), "wood_dark", segments=10, axis="x")
    parts.append(p)


# ---- products --------------------------------------------------------------------------------

def single(fn):
    def make(parts):
        p = Part("Product")
        fn(p)
        parts.append(p)
    return make


def bread(p):
    p.box((0.36, 0.18, 0.22), (0, 0.1, 0), "bread", bevel=0.08)
    for x in (-0.1, 0, 0.1):
        p.box((0.03, 0.02, 0.18), (x, 0.195, 0), "wheat")


def popcorn(p):
    p.cyl(0.13, 0.26, (0, 0.13, 0), "popbox", segments=8, radius_top=0.16)
    p.cyl(0.135, 0.05, (0, 0.2, 0), "white", segments=8, radius_top=0.15)
    for x, z in ((-0.06, 0), (0.06, 0.02), (0, -0.06), (0, 0.06), (0.02, 0)):
        p.ball(0.06, (x, 0.3, z), "popcorn")


def juice(p):
    p.box((0.2, 0.3, 0.2), (0, 0.15, 0), "juice", bevel=0.03)
    p.box((0.21, 0.1, 0.21), (0, 0.18, 0), "white")
    p.cyl(0.02, 0.12, (0.05, 0.35, 0), "red", segments=5)


def jar(color, lid="white"):
    def make(p):
        p.cyl(0.13, 0.22, (0, 0.11, 0), color, segments=10)
        p.cyl(0.11, 0.06, (0, 0.25, 0), lid, segments=10)
    return make


def fries(p):
    p.box((0.24, 0.2, 0.14), (0, 0.1, 0), "red", bevel=0.03)
    for i, x in enumerate((-0.08, -0.04, 0, 0.04, 0.08)):
        p.box((0.03, 0.14, 0.03), (x, 0.24 + 0.02 * (i % 2), 0), "sunflower")


def pie(p):
    p.cyl(0.2, 0.1, (0, 0.05, 0), "bread", segments=12, radius_top=0.18)
    p.cyl(0.17, 0.02, (0, 0.1, 0), "pumpkin", segments=12)


def drumstick(p):
    p.box((0.34, 0.04, 0.24), (0, 0.02, 0), "white", bevel=0.02)
    p.ball(0.1, (-0.03, 0.12, 0), "bread", scale=(1.3, 0.9, 1))
    p.cyl(0.025, 0.12, (0.12, 0.1, 0), "white", segments=6, axis="x")


def cheese(p):
    p.cyl(0.2, 0.16, (0, 0.08, 0), "cheese", segments=3)
    p.ball(0.03, (0.02, 0.16, 0.03), "coin_rim")


def hay_pack(p):
    p.box((0.34, 0.22, 0.24), (0, 0.11, 0), "hay", bevel=0.03)
    p.box((0.35, 0.23, 0.03), (0, 0.11, 0), "wood_dark")


# ---- machines (a shared chunky base, one feature that says what they make) -----------------

def machine_base(parts, color):
    base = Part("Base")
    base.box((2.0, 0.9, 1.5), (0, 0.45, 0), color, bevel=0.12)
    base.box((2.04, 0.12, 1.54), (0, 0.06, 0), "metal_dark", bevel=0.03)
    base.box((0.6, 0.36, 0.06), (0, 0.5, 0.76), "metal_dark", bevel=0.02)  # outlet
    parts.append(base)
    return base


def mill(parts):
    base = machine_base(parts, "wood")
    base.box((1.0, 0.8, 0.9), (0, 1.3, -0.1), "wall", bevel=0.06)
    base.cyl(0.62, 0.6, (0, 1.95, -0.1), "red", segments=4, radius_top=0.02)
    wheel = Part("Spin", (0, 1.45, 0.42))
    wheel.cyl(0.12, 0.12, (0, 1.45, 0.42), "wood_dark", segments=8, axis="z")
    for a in (0, 90):
        wheel.box((0.16, 1.5, 0.04), (0, 1.45, 0.48), "wall", rot=("z", a + 45))
    parts.append(wheel)


def popper(parts):
    base = machine_base(parts, "red")
    base.box((1.4, 0.12, 1.1), (0, 0.96, 0), "white", bevel=0.04)
    dome = Part("Work", (0, 1.0, 0))
    dome.box((1.1, 0.8, 0.9), (0, 1.42, 0), "glass", bevel=0.1)
    for x, y, z in ((-0.2, 1.2, 0.1), (0.2, 1.25, -0.1), (0, 1.3, 0.15), (0.25, 1.15, 0.2), (-0.25, 1.3, -0.15)):
        dome.ball(0.1, (x, y, z), "popcorn")
    dome.box((1.16, 0.14, 0.96), (0, 1.86, 0), "red", bevel=0.05)
    parts.append(dome)


def grill(parts):
    base = machine_base(parts, "metal_dark")
    base.box((1.6, 0.1, 1.2), (0, 0.95, 0), "grill")
    for x in (-0.5, -0.25, 0, 0.25, 0.5):
        base.box((0.04, 0.04, 1.1), (x, 1.02, 0), "metal")
    base.box((0.1, 0.9, 0.1), (-0.7, 1.4, -0.45), "metal")
    base.box((1.5, 0.08, 0.5), (0, 1.85, -0.45), "metal_dark", bevel=0.03)
    flame = Part("Work", (0, 0.9, 0))
    for x in (-0.45, 0, 0.45):
        flame.cyl(0.12, 0.3, (x, 1.15, 0.1), "fire", segments=5, radius_top=0.01)
    parts.append(flame)


def dairy(parts):
    base = machine_base(parts, "blue")
    churn = Part("Work", (0, 0.9, 0))
    churn.cyl(0.45, 0.9, (0, 1.35, 0), "milk", segments=10, radius_top=0.35)
    churn.cyl(0.3, 0.16, (0, 1.86, 0), "metal", segments=10)
    churn.cyl(0.46, 0.08, (0, 1.1, 0), "blue", segments=10)
    parts.append(churn)
    handle = Part("Spin", (0, 1.95, 0))
    handle.cyl(0.04, 0.4, (0, 2.1, 0), "wood_dark", segments=6)
    handle.box((0.5, 0.05, 0.05), (0, 2.3, 0), "wood_dark")
    parts.append(handle)


def oven(top):
    def make(parts):
        base = machine_base(parts, "wall")
        base.box((1.6, 0.9, 1.2), (0, 1.35, -0.05), "wall", bevel=0.1)
        base.box((1.0, 0.5, 0.06), (0, 1.3, 0.56), "grill", bevel=0.04)
        base.box((0.8, 0.34, 0.07), (0, 1.3, 0.57), "fire", bevel=0.03)
        base.box((1.64, 0.14, 1.24), (0, 1.86, -0.05), top, bevel=0.05)
        chimney = Part("Work", (0.5, 1.9, -0.3))
        chimney.cyl(0.14, 0.5, (0.5, 2.15, -0.3), "metal_dark", segments=8)
        parts.append(chimney)
    return make


def fryer(parts):
    base = machine_base(parts, "metal")
    base.box((1.5, 0.2, 1.1), (0, 1.0, 0), "metal_dark", bevel=0.05)
    base.box((1.3, 0.06, 0.9), (0, 1.1, 0), "oil")
    basket = Part("Work", (0, 1.1, 0))
    basket.box((0.9, 0.3, 0.6), (0, 1.3, 0), "metal", bevel=0.04)
    for x in (-0.25, 0, 0.25):
        basket.box((0.06, 0.2, 0.4), (x, 1.5, 0), "sunflower")
    basket.box((0.08, 0.08, 0.8), (0, 1.4, 0.6), "grill")
    parts.append(basket)


def jam_pot(parts):
    base = machine_base(parts, "metal_dark")
    base.cyl(0.6, 0.7, (0, 1.25, 0), "metal", segments=12, radius_top=0.65)
    base.cyl(0.58, 0.05, (0, 1.58, 0), "strawberry", segments=12)
    spoon = Part("Spin", (0, 1.6, 0))
    spoon.box((0.08, 0.8, 0.08), (0.25, 1.9, 0), "wood", rot=("z", -20))
    spoon.ball(0.1, (0.15, 1.55, 0), "wood")
    parts.append(spoon)


def juicer(parts):
    base = machine_base(parts, "sunflower")
    jug = Part("Work", (0, 0.9, 0))
    jug.cyl(0.42, 0.8, (0, 1.3, 0), "glass", segments=10, radius_top=0.34)
    jug.cyl(0.36, 0.5, (0, 1.16, 0), "juice", segments=10, radius_top=0.32)
    parts.append(jug)
    top = Part("Spin", (0, 1.7, 0))
    top.cyl(0.3, 0.16, (0, 1.78, 0), "sunflower", segments=8, radius_top=0.05)
    parts.append(top)


def ketchup_press(parts):
    base = machine_base(parts, "tomato")
    base.box((0.14, 1.2, 0.14), (-0.6, 1.5, -0.3), "metal")
    base.box((0.14, 1.2, 0.14), (0.6, 1.5, -0.3), "metal")
    base.box((1.4, 0.16, 0.3), (0, 2.1, -0.3), "metal_dark", bevel=0.04)
    base.cyl(0.16, 0.4, (0, 1.1, 0.25), "tomato", segments=8)
    base.cyl(0.06, 0.14, (0, 1.37, 0.25), "white", segments=6)
    press = Part("Work", (0, 2.0, -0.3))
    press.cyl(0.3, 0.3, (0, 1.6, -0.3), "metal", segments=8)
    press.cyl(0.06, 0.3, (0, 1.9, -0.3), "metal_dark", segments=6)
    parts.append(press)


def apple_unit(p):
    p.ball(0.15, (0, 0.15, 0), "apple", scale=(1, 0.9, 1), detail=2)
    p.cyl(0.015, 0.08, (0, 0.31, 0), "wood_dark", segments=4)
    p.box((0.1, 0.02, 0.05), (0.05, 0.33, 0), "leaf", rot=("z", -20))


def lemon_unit(p):
    p.ball(0.13, (0, 0.14, 0), "sunflower", scale=(1.35, 1, 1), detail=2)
    p.ball(0.03, (0.18, 0.14, 0), "sunflower")
    p.ball(0.03, (-0.18, 0.14, 0), "sunflower")


def carrot_cake(p):
    p.cyl(0.19, 0.2, (0, 0.1, 0), "bread", segments=12)
    p.cyl(0.195, 0.05, (0, 0.22, 0), "white", segments=12)
    p.box((0.05, 0.1, 0.05), (0, 0.28, 0), "carrot")
    p.box((0.03, 0.05, 0.03), (0, 0.35, 0), "leaf")


def lemonade(p):
    p.cyl(0.11, 0.3, (0, 0.15, 0), "glass", segments=10, radius_top=0.13)
    p.cyl(0.1, 0.24, (0, 0.13, 0), "sunflower", segments=10, radius_top=0.12)
    p.cyl(0.02, 0.2, (0.04, 0.35, 0), "green", segments=5)
    p.cyl(0.07, 0.02, (0.1, 0.3, 0), "sunflower", segments=8, axis="z")


def shelf_long(parts):
    """A shelf two units along z, its shelves open towards +x."""
    p = Part("Shelf")
    p.box((1.0, 0.1, 2.0), (0, 0.95, 0), "wood", bevel=0.03)
    p.box((1.0, 0.1, 2.0), (0, 0.5, 0), "wood", bevel=0.03)
    p.box((0.08, 0.9, 2.0), (-0.46, 0.5, 0), "wood_dark", bevel=0.02)
    for z in (-0.95, 0.95):
        p.box((1.0, 1.0, 0.1), (0, 0.5, z), "wood_dark", bevel=0.03)
    parts.append(p)


def table_long(parts):
    p = Part("Table")
    p.box((1.6, 0.12, 2.0), (0, 0.9, 0), "wood", bevel=0.04)
    for x in (-0.68, 0.68):
        for z in (-0.85, 0.85):
            p.box((0.1, 0.85, 0.1), (x, 0.43, z), "wood_dark")
    parts.append(p)


# The pad is round: a white disc with a grey track round its rim, which the fill covers in gold
# step by step as coins land (PadFill is one step of PAD_FILL_STEPS, turned into place by code).
PAD_RADIUS, PAD_TRACK_IN, PAD_TRACK_OUT, PAD_TOP = 0.8, 0.56, 0.74, 0.05
PAD_FILL_STEPS = 24
PAD_FILL_START = 45  # the far side of the pad from the game camera, the top of the screen


def pad_base(parts):
    p = Part("Pad")
    p.cyl(PAD_RADIUS, 0.06, (0, PAD_TOP - 0.03, 0), "pad", segments=PAD_FILL_STEPS)
    p.ring(PAD_TRACK_IN, PAD_TRACK_OUT, 0, 360, PAD_TOP + 0.01, 0.02, "locked", steps=PAD_FILL_STEPS)
    parts.append(p)


def pad_fill(parts):
    p = Part("Fill")
    step = 360 / PAD_FILL_STEPS
    p.ring(PAD_TRACK_IN - 0.01, PAD_TRACK_OUT + 0.01, PAD_FILL_START - step, PAD_FILL_START, PAD_TOP + 0.025, 0.02,
           "coin", steps=2)
    parts.append(p)


def padlock(parts):
    """The lock over a pad waiting for its coins, floating above the price."""
    p = Part("Padlock", (0, 0, 0))
    p.box((0.5, 0.42, 0.2), (0, -0.08, 0), "locked", bevel=0.07)
    p.cyl(0.16, 0.08, (0, 0.2, 0), "metal_dark", segments=10, axis="z")
    p.box((0.08, 0.14, 0.02), (0, -0.08, 0.105), "eye")
    p.ball(0.04, (0, -0.02, 0.105), "eye")
    parts.append(p)


# ---- market furniture ------------------------------------------------------------------------

def shelf(parts):
    p = Part("Shelf")
    p.box((2.0, 0.1, 1.0), (0, 0.95, 0), "wood", bevel=0.03)
    p.box((2.0, 0.1, 1.0), (0, 0.5, 0), "wood", bevel=0.03)
    p.box((2.0, 0.9, 0.08), (0, 0.5, -0.46), "wood_dark", bevel=0.02)
    for x in (-0.95, 0.95):
        p.box((0.1, 1.0, 1.0), (x, 0.5, 0), "wood_dark", bevel=0.03)
    p.box((2.0, 0.1, 0.06), (0, 0.06, 0.46), "wood_dark")
    parts.append(p)


def table(parts):
    p = Part("Table")
    p.box((2.0, 0.12, 1.0), (0, 0.9, 0), "wood", bevel=0.04)
    for x in (-0.85, 0.85):
        for z in (-0.38, 0.38):
            p.box((0.1, 0.85, 0.1), (x, 0.43, z), "wood_dark")
    parts.append(p)


def cash_desk(parts):
    p = Part("Desk")
    p.box((1.6, 0.9, 1.0), (0, 0.45, 0), "wood", bevel=0.06)
    p.box((1.66, 0.08, 1.06), (0, 0.92, 0), "wall", bevel=0.03)
    p.box((0.5, 0.3, 0.4), (0.4, 1.1, -0.1), "metal_dark", bevel=0.05)
    p.box((0.36, 0.16, 0.04), (0.4, 1.22, 0.11), "green")
    p.box((0.46, 0.05, 0.4), (-0.35, 0.98, 0.1), "coin")
    parts.append(p)


def trough(parts):
    p = Part("Trough")
    p.box((1.6, 0.4, 0.8), (0, 0.2, 0), "wood_dark", bevel=0.05)
    p.box((1.4, 0.06, 0.6), (0, 0.38, 0), "hay")
    parts.append(p)


def coin(parts):
    p = Part("Spin", (0, 0.04, 0))
    # Thousands of coins may lie about: one part, few faces (a two-colour coin halved the frame
    # rate of the full crowd on a software renderer).
    p.cyl(0.175, 0.08, (0, 0.04, 0), "coin", segments=6)
    parts.append(p)


def coin_pile(parts):
    p = Part("Pile")
    for i, (x, z) in enumerate(((-0.6, -0.3), (0, 0), (0.6, 0.3), (-0.3, 0.4), (0.4, -0.4))):
        for k in range(2 + i % 2):
            p.cyl(0.17, 0.06, (x, 0.03 + 0.07 * k, z), "coin", segments=10)
    parts.append(p)


def plot(parts):
    p = Part("Plot")
    p.box((3.6, 0.15, 2.8), (0, 0.075, 0), "soil", bevel=0.05)
    for z in (-0.9, -0.3, 0.3, 0.9):
        p.box((3.3, 0.06, 0.3), (0, 0.16, z), "soil_dark", bevel=0.02)
    for x in (-1.85, 1.85):
        p.box((0.1, 0.3, 2.9), (x, 0.15, 0), "wood")
    parts.append(p)


def pen(parts):
    p = Part("Pen")
    p.box((4.0, 0.1, 2.6), (0, 0.05, 0), "sand")
    for x in (-2.0, -1.0, 0, 1.0, 2.0):
        p.box((0.1, 0.6, 0.1), (x, 0.3, -1.3), "wood")
        p.box((0.1, 0.6, 0.1), (x, 0.3, 1.3), "wood")
    p.box((4.0, 0.08, 0.06), (0, 0.45, -1.3), "wood_dark")
    p.box((4.0, 0.08, 0.06), (0, 0.45, 1.3), "wood_dark")
    for x in (-2.0, 2.0):
        p.box((0.06, 0.08, 2.6), (x, 0.45, 0), "wood_dark")
    p.box((0.6, 0.2, 0.4), (1.5, 0.15, -0.9), "straw", bevel=0.05)
    parts.append(p)


def door(parts):
    frame = Part("Frame")
    frame.box((0.12, 2.1, 0.16), (-1.06, 1.05, 0), "wood_dark")
    frame.box((0.12, 2.1, 0.16), (1.06, 1.05, 0), "wood_dark")
    frame.box((2.24, 0.14, 0.16), (0, 2.14, 0), "wood_dark")
    frame.box((2.0, 0.03, 1.0), (0, 0.015, 0), "sand")
    parts.append(frame)
    for name, x, sign in (("Door", -1.0, 1), ("Door.R", 1.0, -1)):
        leaf = Part(name, (x, 0, 0))
        leaf.box((0.96, 2.0, 0.06), (x + sign * 0.5, 1.0, 0), "glass", bevel=0.02)
        leaf.box((0.96, 0.1, 0.08), (x + sign * 0.5, 0.05, 0), "wood")
        parts.append(leaf)


def arrow(parts):
    p = Part("Spin", (0, 0, 0))
    p.cyl(0.28, 0.4, (0, 0.2, 0), "arrow", segments=4, radius_top=0.0, rot=("x", 180))
    p.box((0.22, 0.4, 0.22), (0, 0.6, 0), "arrow", bevel=0.03)
    p.box((0.24, 0.05, 0.24), (0, 0.82, 0), "arrow_dark")
    parts.append(p)


def arrow_flat(parts):
    """The guide arrow on the ground around the character, pointing along +z."""
    p = Part("Arrow")
    p.box((0.16, 0.04, 0.42), (0, 0.02, -0.08), "arrow", bevel=0.015)
    p.cyl(0.2, 0.04, (0, 0.02, 0.24), "arrow", segments=3)
    parts.append(p)


def bubble(parts):
    """The thought bubble over a customer's head; the game stands the wanted product in front."""
    p = Part("Bubble")
    p.cyl(0.36, 0.06, (0, 0, 0), "white", segments=16, axis="z")
    p.cyl(0.1, 0.22, (0, -0.36, 0), "white", segments=6, radius_top=0.0, rot=("x", 180))
    parts.append(p)


def fence(parts):
    p = Part("Fence")
    for x in (-0.9, 0, 0.9):
        p.box((0.12, 0.8, 0.12), (x, 0.4, 0), "wood", bevel=0.03)
    for y in (0.35, 0.62):
        p.box((2.0, 0.1, 0.06), (0, y, 0), "wood_dark")
    parts.append(p)


def tree(parts):
    p = Part("Tree")
    p.cyl(0.16, 1.0, (0, 0.5, 0), "wood_dark", segments=6, radius_top=0.12)
    p.ball(0.7, (0, 1.5, 0), "leaf", detail=1)
    p.ball(0.5, (0.3, 2.0, 0.1), "leaf_dark", detail=1)
    parts.append(p)


def path_tile(parts):
    """A 2 x 2 slab of the sandy path with a few flat stones; laid in rows along the farm's lanes.
    It reaches below the ground, so it casts no blob."""
    p = Part("Path")
    p.box((2.0, 0.09, 2.0), (0, -0.02, 0), "sand", bevel=0.03)
    for x, z, w, d in ((-0.5, -0.55, 0.34, 0.26), (0.45, -0.2, 0.26, 0.22), (-0.2, 0.5, 0.3, 0.24),
                       (0.6, 0.65, 0.2, 0.18)):
        p.box((w, 0.03, d), (x, 0.03, z), "pebble", bevel=0.01)
    parts.append(p)


def grass_patch(parts):
    """A lighter patch of grass with a few tufts, scattered over the ground so it is not one flat
    green."""
    p = Part("Patch")
    # Reaching below the ground, so it casts no blob.
    p.cyl(0.9, 0.12, (0, -0.05, 0), "grass_light", segments=7)
    p.cyl(0.55, 0.12, (0.7, -0.05, 0.35), "grass_light", segments=6)
    for x, z in ((-0.3, 0.2), (0.2, -0.35), (0.75, 0.45), (-0.55, -0.3)):
        p.cyl(0.06, 0.16, (x, 0.08, z), "grass_light", segments=3, radius_top=0.0)
    parts.append(p)


def lamp(parts):
    """A street lamp for the customers' street."""
    p = Part("Lamp")
    p.box((0.34, 0.12, 0.34), (0, 0.06, 0), "metal_dark", bevel=0.03)
    p.cyl(0.06, 2.5, (0, 1.3, 0), "metal_dark", segments=6)
    p.box((0.44, 0.08, 0.44), (0, 2.92, 0), "metal_dark", bevel=0.03)
    p.box((0.32, 0.36, 0.32), (0, 2.7, 0), "lamp", bevel=0.05)
    parts.append(p)


def bush(parts):
    p = Part("Bush")
    p.ball(0.45, (0, 0.32, 0), "leaf", scale=(1.2, 0.8, 1.0), detail=1)
    p.ball(0.32, (0.35, 0.3, 0.15), "leaf_dark", detail=1)
    parts.append(p)


def crate(parts):
    p = Part("Crate")
    p.box((0.8, 0.7, 0.8), (0, 0.35, 0), "wood", bevel=0.04)
    p.box((0.86, 0.1, 0.86), (0, 0.66, 0), "wood", bevel=0.03)
    p.box((0.86, 0.1, 0.86), (0, 0.06, 0), "wood", bevel=0.03)
    parts.append(p)


def barrel(parts):
    p = Part("Barrel")
    p.cyl(0.34, 0.9, (0, 0.45, 0), "wood", segments=10)
    p.cyl(0.36, 0.07, (0, 0.2, 0), "wood_dark", segments=10)
    p.cyl(0.36, 0.07, (0, 0.72, 0), "wood_dark", segments=10)
    parts.append(p)


def mat(parts):
    """A tray things are put down on (coins paid, milk bottles): a low wooden frame round a mat in
    the look's colour."""
    p = Part("Mat")
    p.box((1.3, 0.05, 1.1), (0, 0.0, 0), "wood", bevel=0.03)
    p.box((1.1, 0.05, 0.9), (0, 0.02, 0), "tint", bevel=0.02)
    parts.append(p)


def office(parts):
    """The staff office, 5 x 4 around its centre: a grey floor, back (+z) and side (+x) walls with
    a green sign, a desk and a pin board; open to the camera's side."""
    p = Part("Office")
    p.box((5.0, 0.1, 4.0), (0, -0.03, 0), "office_floor", bevel=0.02)
    p.box((5.0, 1.2, 0.2), (0, 0.6, 2.0), "wall", bevel=0.04)
    p.box((0.2, 1.2, 4.0), (2.5, 0.6, 0), "wall", bevel=0.04)
    p.box((5.1, 0.1, 0.3), (0, 1.24, 2.0), "green", bevel=0.03)
    p.box((0.3, 0.1, 4.1), (2.5, 1.24, 0), "green", bevel=0.03)
    p.box((2.4, 0.6, 0.12), (0, 1.75, 2.05), "green", bevel=0.05)
    p.box((0.12, 1.1, 0.12), (-0.9, 1.4, 2.05), "wood_dark")
    p.box((0.12, 1.1, 0.12), (0.9, 1.4, 2.05), "wood_dark")
    p.box((1.4, 0.08, 0.7), (-1.4, 0.75, 1.35), "wood", bevel=0.02)
    for x in (-2.0, -0.8):
        p.box((0.08, 0.72, 0.6), (x, 0.37, 1.35), "wood_dark")
    p.box((0.08, 0.62, 1.2), (2.38, 0.78, -0.6), "wood", bevel=0.02)
    parts.append(p)


# A shop room as the game scene lays it out: 13 wide (x) by 12 deep (z) around its centre, the
# street side (-x) with a 3.6 wide door gap centred 3 from the south wall. The camera looks in from
# the south-west, so the walls on that side stay low (characters and shelves show over them) and
# the back walls stand tall under a striped roof edge that leans in over nothing the player needs.
SHOP_WIDTH, SHOP_DEPTH = 13.0, 12.0
SHOP_DOOR_Z, SHOP_DOOR_GAP = -3.0, 3.6
SHOP_LOW, SHOP_TALL, SHOP_WALL = 1.2, 2.6, 0.3


def shop(parts):
    p = Part("Shop")
    w, d, t = SHOP_WIDTH, SHOP_DEPTH, SHOP_WALL
    x0, x1, z0, z1 = -w / 2, w / 2, -d / 2, d / 2
    # The floor sinks below the ground, so the building casts no blob over its own floor.
    p.box((w, 0.12, d), (0, -0.045, 0), "floor")

    def low_wall(size, center):
        p.box(size, (center[0], SHOP_LOW / 2, center[1]), "wall", bevel=0.04)
        p.box((size[0] + 0.08, 0.1, size[2] + 0.08), (center[0], SHOP_LOW + 0.04, center[1]), "tint", bevel=0.03)

    low_wall((w, SHOP_LOW, t), (0, z0))
    door_lo, door_hi = SHOP_DOOR_Z - SHOP_DOOR_GAP / 2, SHOP_DOOR_Z + SHOP_DOOR_GAP / 2
    low_wall((t, SHOP_LOW, door_lo - z0), (x0, (z0 + door_lo) / 2))
    low_wall((t, SHOP_LOW, z1 - door_hi), (x0, (door_hi + z1) / 2))
    # Back walls with a skirting band and the roof edge: stripes leaning in and down.
    p.box((w, SHOP_TALL, t), (0, SHOP_TALL / 2, z1), "wall", bevel=0.04)
    p.box((t, SHOP_TALL, d), (x1, SHOP_TALL / 2, 0), "wall", bevel=0.04)
    p.box((w, 0.25, t + 0.04), (0, 0.125, z1), "tint")
    p.box((t + 0.04, 0.25, d), (x1, 0.125, 0), "tint")
    stripe, reach, lean = 1.0, 1.1, 28
    for i in range(int(w / stripe)):
        x = x0 + stripe / 2 + i * stripe + (w - int(w / stripe) * stripe) / 2
        p.box((stripe, 0.06, reach), (x, SHOP_TALL + 0.05, z1 - reach / 2 + 0.1), "tint" if i % 2 == 0 else "white",
              rot=("x", -lean))
    for i in range(int(d / stripe)):
        z = z0 + stripe / 2 + i * stripe
        p.box((reach, 0.06, stripe), (x1 - reach / 2 + 0.1, SHOP_TALL + 0.05, z), "tint" if i % 2 == 0 else "white",
              rot=("z", lean))
    # Corner posts with caps tie the low walls to the tall ones.
    for x, z, h in ((x0, z0, SHOP_LOW + 0.5), (x1, z0, SHOP_TALL + 0.2), (x0, z1, SHOP_TALL + 0.2),
                    (x1, z1, SHOP_TALL + 0.2)):
        p.box((0.44, h, 0.44), (x, h / 2, z), "wall", bevel=0.06)
        p.box((0.52, 0.12, 0.52), (x, h + 0.06, z), "tint", bevel=0.04)
    shop_front(p, x0, SHOP_DOOR_Z)
    parts.append(p)


def shop_front(p, x, z):
    """The shop's street face around its door gap (across z at (x, z), the street towards -x): two
    pillars, the sign board in the room's colour and a short striped awning, high enough over the
    door that the camera still sees who walks through it."""
    half = SHOP_DOOR_GAP / 2
    for dz in (-half - 0.22, half + 0.22):
        # From just below the ground: the front casts no blob across the street.
        p.box((0.44, 3.1, 0.44), (x, 1.45, z + dz), "wall", bevel=0.06)
        p.box((0.52, 0.12, 0.52), (x, 3.06, z + dz), "tint", bevel=0.04)
    p.box((0.3, 0.95, SHOP_DOOR_GAP + 1.3), (x - 0.05, 2.75, z), "white", bevel=0.06)
    p.box((0.34, 0.75, SHOP_DOOR_GAP + 1.1), (x - 0.07, 2.75, z), "tint", bevel=0.05)
    stripes = 6
    width = SHOP_DOOR_GAP / stripes
    for i in range(stripes):
        dz = -half + width / 2 + i * width
        p.box((0.55, 0.05, width), (x - 0.38, 2.3, z + dz), "tint" if i % 2 == 0 else "white", rot=("z", 25))


def shop_door(parts):
    """A pair of glass doors filling the shop's door gap (across x, as the door model), each leaf
    hung at its outer edge, so an open leaf shows as long as a shut one."""
    half = SHOP_DOOR_GAP / 2
    frame = Part("Frame")
    frame.box((SHOP_DOOR_GAP, 0.14, 0.16), (0, 2.14, 0), "wood")
    # The sill reaches below the ground, so the doors cast no long blob across the doorway.
    frame.box((SHOP_DOOR_GAP, 0.1, 0.3), (0, -0.03, 0), "wood")
    parts.append(frame)
    leaf = half - 0.05
    for name, x, sign in (("Door", -half, 1), ("Door.R", half, -1)):
        p = Part(name, (x, 0, 0))
        mid = x + sign * (leaf / 2 + 0.02)
        p.box((leaf, 2.0, 0.06), (mid, 1.02, 0), "glass", bevel=0.02)
        p.box((leaf, 0.16, 0.08), (mid, 0.1, 0), "wood")
        p.box((0.08, 0.5, 0.1), (x + sign * (leaf - 0.12), 1.05, 0), "wood")
        parts.append(p)


MODELS = {
    "Farmer": farmer, "Worker": worker, "Cashier": cashier,
    "CustomerA": customer_a, "CustomerB": customer_b, "CustomerC": customer_c, "CustomerD": customer_d,
    "Cow": cow, "Chicken": chicken,
    "CropWheat": crop(wheat_unit), "CropCorn": crop(corn_unit), "CropCarrot": crop(carrot_unit),
    "CropTomato": crop(round_unit("tomato", 0.14)), "CropPotato": crop(round_unit("potato", 0.14, 0.75, "soil_dark")),
    "CropStrawberry": crop(strawberry_unit),
    "Milk": milk_unit, "Egg": egg_unit, "Hay": grass_unit,
    "Bread": single(bread), "Popcorn": single(popcorn), "Juice": single(juice),
    "Ketchup": single(jar("tomato")), "Fries": single(fries), "Jam": single(jar("strawberry", "red")),
    "Pie": single(pie), "Oil": single(jar("oil", "leaf_dark")), "Drumstick": single(drumstick),
    "Cheese": single(cheese), "HayPack": single(hay_pack),
    "Mill": mill, "Popper": popper, "Grill": grill, "Dairy": dairy, "CakeOven": oven("pink"),
    "PieOven": oven("orange"), "Fryer": fryer, "JamPot": jam_pot, "Juicer": juicer, "KetchupPress": ketchup_press,
    "CropApple": crop(apple_unit), "CropLemon": crop(lemon_unit), "CarrotCake": single(carrot_cake),
    "Lemonade": single(lemonade), "ShelfLong": shelf_long, "TableLong": table_long, "Padlock": padlock,
    "Shelf": shelf, "Table": table, "CashDesk": cash_desk, "Trough": trough,
    "Coin": coin, "CoinPile": coin_pile, "Plot": plot, "Pen": pen, "Door": door, "Arrow": arrow, "ArrowFlat": arrow_flat,
    "Bubble": bubble, "Fence": fence, "Tree": tree, "Path": path_tile, "GrassPatch": grass_patch, "Lamp": lamp, "Bush": bush,
    "Crate": crate, "Barrel": barrel, "Mat": mat, "Office": office, "Pad": pad_base, "PadFill": pad_fill, "Shop": shop,
    "ShopDoor": shop_door,
}


def make(name, out_dir):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _materials.clear()
    parts = []
    MODELS[name](parts)
    objects = {}
    for part in parts:
        part.build(objects)
    path = os.path.join(out_dir, name + ".glb")
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=True, export_yup=True,
                              export_texcoords=False, export_colors=False, export_animations=False,
                              export_extras=False)
    print("made", path)


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not argv:
        raise SystemExit("usage: blender -b --python make_models.py -- OUT_DIR [NAME...]")
    out_dir, names = argv[0], argv[1:] or sorted(MODELS)
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        if name not in MODELS:
            raise SystemExit("unknown model " + name)
        make(name, out_dir)


main()
