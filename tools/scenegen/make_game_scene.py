#!/usr/bin/env python3
"""Writes the game scene (content/Scenes/Game.json) and the pad order (ConfUnlockData row 1).

The farm is described here as data: three sections of plots, pens and machines west of the
street, four shop rooms east of it, and the guide that walks a new player from the first plot to
the last pad. Pads are numbered in the order the guide presents them, so the config row is simply
1..N. Run it after any change and commit its output; a test checks that the committed files are
what this script writes, and that each crop's unit and product templates carry the crop's name.

    tools/scenegen/make_game_scene.py [--check] [--content DIR]
"""
import argparse
import json
import os
import sys

FRUITS = [f"Fruit_{i}" for i in range(1, 12)]
PRODUCTS = [f"Product_{i}" for i in range(1, 12)]

# crop id -> (crop name, product name, machine type of its harvest unit, machine name, colour)
CROPS = {
    1: ("Wheat", "Bread", 1, "Mill", "#e6c35c"),
    2: ("Corn", "Popcorn", 2, "Popper", "#f2a93b"),
    3: ("Tomato", "Ketchup", 13, "Ketchup press", "#e0402c"),
    4: ("Apple", "Apple pie", 14, "Pie oven", "#a5cf3a"),
    5: ("Potato", "Fries", 15, "Fryer", "#b58a55"),
    6: ("Strawberry", "Jam", 16, "Jam pot", "#e0405a"),
    7: ("Carrot", "Carrot cake", 17, "Cake oven", "#f08a24"),
    8: ("Lemon", "Lemonade", 18, "Juicer", "#f5d442"),
    9: ("Chicken", "Roast chicken", 3, "Grill", "#ffffff"),
    10: ("Milk", "Cheese", 4, "Dairy", "#f4f1e6"),
}

GROUND = "#7fbf5a"
SAND = "#e8d6a0"
WOOD = "#b07a47"
WOOD_DARK = "#7a5230"
SOIL = "#8b5a2b"
WALL = "#f4efe6"
ROOF = {1: "#d9534f", 2: "#4f86c6", 3: "#f0ad4e", 4: "#8e6cc0"}
PAD = "#ffffff"
PAD_RING = "#ffcc33"
LOCK = "#9aa0a6"
ARROW = "#ffdd33"
COIN_PILE = "#d9b44a"
# The shop models (tools/models/make_models.py) are made for rooms of this size and door.
SHOP_WIDTH, SHOP_DEPTH = 13, 12
SHOP_DOOR_Z, SHOP_DOOR_GAP = 3.0, 3.6  # door centre from the south wall, its width

# Trees along the farm's west and south edges, clear of every item and path.
TREES = ([[-22, 0, z] for z in range(-22, 44, 6)] + [[x, 0, -24] for x in range(-16, 8, 6)] +
         [[25, 0, z] for z in range(-12, 44, 6)] + [[x, 0, 43.5] for x in (-16, -10, -4)])

# Hint keys of the language table.
HINT = {
    "harvest": "收获作物", "to_machine": "把作物送到机器", "collect": "收取产品",
    "stock": "把产品摆上货架", "serve": "去收银台结账", "coins": "收集金币",
    "area": "解锁新区域", "shelf": "解锁货架", "desk": "解锁收银台", "field": "解锁农田",
    "machine": "解锁机器", "office": "解锁员工办公室", "cashier": "雇佣一名收银员",
    "workers": "去员工办公室雇佣工人", "grass": "收割草料", "feed": "把草料喂给奶牛",
    "milk": "收集牛奶", "chicken": "收集小鸡",
}


def r(v):
    """Positions rounded so the file does not carry float noise."""
    return [round(float(x), 3) + 0.0 for x in v]


def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def node(oid, name, pos, **extra):
    o = {"id": oid, "name": name, "position": r(pos)}
    o.update(extra)
    return o


def look(mesh, color, size, label="", model=""):
    """The primitive (also the fallback) and, when given, the model drawn instead."""
    out = {"mesh": mesh, "color": color, "size": r(size), "label": label}
    if model:
        out["model"] = model
    return out


# The model of each machine, by the machine's name without spaces.
MACHINE_MODELS = {"Mill": "Mill", "Popper": "Popper", "Grill": "Grill", "Dairy": "Dairy", "Cakeoven": "CakeOven",
                  "Pieoven": "PieOven", "Fryer": "Fryer", "Jampot": "JamPot", "Juicer": "Juicer",
                  "Ketchuppress": "KetchupPress"}


PILE_ARROW_HEIGHT = 2.0  # over a full guide pile of 100 coins


def trigger(center, size):
    return {"type": "BoxCollider", "isTrigger": True, "center": r(center), "size": r(size)}


def arrow(oid, height=3.2):
    """A guide marker floating above its item; shown only while the item is the guide's goal.
    Low things (coin piles) take a lower marker: seen from the game's camera, a high one reads as
    pointing at whatever lies behind them."""
    return node(oid + "Arrow", "GuideArrow", [0, height, 0], active=False,
                look=look("box", ARROW, [0.5, 0.8, 0.5], model="Arrow"))


class Scene:
    def __init__(self):
        self.objects = []
        self.pads = []          # UnlockArea objects, in guide order
        self.guide = []         # (target id, hint key)
        self.sections = {1: {"crops": [], "machines": [], "shelves": []},
                         2: {"crops": [], "machines": [], "shelves": []},
                         3: {"crops": [], "machines": [], "shelves": []}}
        self.rooms = {1: {"shelves": [], "desks": []}, 2: {"shelves": [], "desks": []},
                      3: {"shelves": [], "desks": []}, 4: {"shelves": [], "desks": []}}
        self.room_origin = {}
        self.employ_ids = 0

    def put(self, obj):
        self.objects.append(obj)
        return obj

    def step(self, target, hint):
        self.guide.append((target, HINT[hint]))

    # ---- farm items -------------------------------------------------------------------------

    def plot(self, oid, crop, pos, section, spots=6, unlimited=False):
        name = CROPS[crop][0] if crop in CROPS else "Grass"
        cols = 3
        kids = []
        for i in range(spots):
            x = (i % cols - (cols - 1) / 2) * 1.0
            z = (i // cols - (spots // cols - 1) / 2) * 1.0 if spots >= cols else 0
            kids.append(node(f"{oid}Spot{i}", f"Spot{i}", [x, 0.2, z]))
        kids.append(arrow(oid))
        self.put(node(oid, "Plot_" + name, pos, look=look("box", SOIL, [3.6, 0.15, 2.8], name, "Plot"),
                      components=[trigger([0, 0.5, 0], [3.6, 1.0, 2.8]),
                                  {"type": "CropItem", "guideArrow": oid + "Arrow", "ID": crop,
                                   "List_FruitItems": FRUITS,
                                   "List_FruitPoss": [f"{oid}Spot{i}" for i in range(spots)],
                                   "bIsAutoCreate": True, "bUnlimit": unlimited}],
                      children=kids))
        self.sections[section]["crops"].append(oid)
        return oid

    def machine(self, oid, crop, pos, section):
        """A machine facing the street (+x): the stand and output slots lie on its east side,
        where its trigger is, so a character using it stays in view beside it."""
        product, kind, mname = CROPS[crop][1], CROPS[crop][2], CROPS[crop][3]
        kids = [node(oid + "In", "Intake", [0, 1.7, 0]),
                node(oid + "Out", "Outlet", [1.0, 0.6, 0]),
                node(oid + "Way", "Slide", [1.3, 0.6, 0.0]),
                # Workers stand at one end of the trigger, the player's character in its middle.
                node(oid + "Stand", "WorkerStand", [2.0, 0, 0.9])]
        for i in range(3):
            kids.append(node(f"{oid}Slot{i}", f"OutputSlot{i}", [1.3, 0.6, -0.9 + 0.9 * i]))
        kids.append(arrow(oid))
        self.put(node(oid, "Machine_" + mname.replace(" ", ""), pos,
                      look=look("box", "#9aa5b1", [2.0, 1.6, 1.8], f"{mname} ({product})",
                                MACHINE_MODELS.get(mname.replace(" ", ""), "")),
                      components=[trigger([2.0, 1, 0], [1.8, 2, 2.6]),
                                  {"type": "ProductionItem", "guideArrow": oid + "Arrow",
                                   "Trans_FruitPos": oid + "In", "Trans_ProductPos": oid + "Out",
                                   "Trans_ProductTarPos": oid + "Way",
                                   "Trans_GetProductPos": oid + "Stand",
                                   "Trans_ProductFinalPos": [f"{oid}Slot{i}" for i in range(3)],
                                   "List_ProductPrefabs": PRODUCTS, "creatType": 0,
                                   "ProductionItemID": kind}],
                      children=kids))
        self.sections[section]["machines"].append(oid)
        return oid

    def hen_pen(self, oid, pos, section):
        pens = []
        for k in range(2):
            sid = f"{oid}{k}"
            kids = [node(f"{sid}Spot{i}", f"Spot{i}", [-1.2 + 0.8 * i, 0, 0]) for i in range(4)]
            kids += [node(f"{sid}Walk0", "Walk0", [-1.4, 0, -0.8]),
                     node(f"{sid}Walk1", "Walk1", [1.4, 0, -0.8]),
                     node(f"{sid}Walk2", "Walk2", [0, 0, 0.9]), arrow(sid)]
            pens.append(node(sid, f"ChickenRun{k}", [0, 0, -1.6 + 3.2 * k],
                             look=look("box", "#d8c79a", [4, 0.1, 2.6], "Chickens", "Pen"),
                             components=[trigger([0, 0.5, 0], [4, 1, 2.6]),
                                         {"type": "ChickenSectionItem", "guideArrow": sid + "Arrow",
                                          "ID": 9, "List_FruitItems": FRUITS,
                                          "List_FruitPoss": [f"{sid}Spot{i}" for i in range(4)],
                                          "List_MovePos": [f"{sid}Walk{i}" for i in range(3)],
                                          "bIsAutoCreate": False}],
                             children=kids))
            self.sections[section]["crops"].append(sid)
        # The fence model is one 2-unit section along x: each side is a row of whole sections,
        # stretched only the little it takes to close the side.
        fence = []
        for p, turn, length in [([0, 0, -3.3], 0, 4.6), ([0, 0, 3.3], 0, 4.6), ([-2.3, 0, 0], 90, 6.6)]:
            count = max(1, round(length / 2))
            step = length / count
            along = [1, 0, 0] if turn == 0 else [0, 0, 1]
            for k in range(count):
                offset = (k - (count - 1) / 2) * step
                fence.append(node(f"{oid}Fence{len(fence)}", "Fence", add(p, [a * offset for a in along]),
                                  rotation=[0, turn, 0], scale=[step / 2, 1, 1],
                                  look=look("box", WOOD, [2, 0.8, 0.1], model="Fence")))
        self.put(node(oid, "ChickenPen", pos,
                      components=[{"type": "ChickenItem", "ID": 9, "List_FruitItems": FRUITS,
                                   "List_ChickenSectionItems": [p["id"] for p in pens],
                                   "milkTime": 10}],
                      children=pens + fence))
        return oid

    def cattle_pen(self, oid, pos, section):
        """The cow, its trough (fed with grass) and its milk spots, which the pad opens."""
        milk = oid + "Milk"
        trough = oid + "Trough"
        kids = [
            node(trough, "Trough", [0, 0, 2.2], look=look("box", "#8a6a3c", [1.6, 0.4, 0.8], "Trough", "Trough"),
                 components=[trigger([0, 0.5, 0.6], [2.0, 1.0, 1.4]),
                             {"type": "GrassItem", "guideArrow": trough + "Arrow",
                              "Tranf_GrassPos": trough + "Grass"}],
                 children=[node(trough + "Grass", "GrassPos", [0, 0.45, 0]), arrow(trough)]),
            node(milk, "MilkSpots", [-2.0, 0, 0], look=look("", "#dfe7ef", [1.6, 0.02, 2.0], "Milk"),
                 components=[trigger([0, 0.5, 0], [1.6, 1.0, 2.0]),
                             {"type": "MilkItem", "guideArrow": milk + "Arrow", "ID": 10,
                              "bIsAutoCreate": False, "List_FruitItems": FRUITS,
                              "List_FruitPoss": [milk + "Spot0", milk + "Spot1"], "milkTime": 10}],
                 children=[node(milk + "Mat", "Mat", [0, 0, 0], scale=[1.25, 1, 1.8],
                                look=look("plane", "#dfe7ef", [1.6, 0.02, 2.0], model="Mat")),
                           node(milk + "Spot0", "MilkSpot0", [0, 0.3, -0.5]),
                           node(milk + "Spot1", "MilkSpot1", [0, 0.3, 0.5]), arrow(milk)]),
        ]
        self.put(node(oid, "Cow", pos, active=False, look=look("box", "#6b4f3a", [1.0, 1.2, 2.0], "Cow", "Cow"),
                      components=[{"type": "Animator", "speed": 1},
                                  {"type": "CattleItem", "EatTime": 10, "currMilkItem": milk}],
                      children=kids))
        # A fence on the paddock's far sides (west and south); the sides the player comes from
        # stay open. It appears with the cow.
        fences = [node(f"{oid}Fence{i}", "Fence", p, rotation=[0, turn, 0],
                       look=look("box", WOOD, [2, 0.8, 0.1], model="Fence"))
                  for i, (p, turn) in enumerate([([-3.3, 0, -2.2], 90), ([-3.3, 0, -0.2], 90), ([-3.3, 0, 1.8], 90),
                                                 ([-3.3, 0, 3.8], 90), ([-2.3, 0, -3.2], 0), ([-0.3, 0, -3.2], 0),
                                                 ([1.7, 0, -3.2], 0)])]
        paddock = oid + "Paddock"
        self.put(node(paddock, "CowPaddock", pos, active=False, children=fences))
        self.sections[section]["crops"].append(milk)
        return oid, trough, milk, paddock

    # ---- shop items -------------------------------------------------------------------------

    def shelf(self, oid, crop, room, pos, section, seats=False):
        """A shelf against a room's east wall, customers queueing west of it; the stand and the
        trigger are behind it (east), so the stocking character stays visible. A table in the
        seated room has four seats around it instead of a queue."""
        product = CROPS[crop][1]
        kids = [node(f"{oid}Place{i}", f"Place{i}", [0, 1.0, -0.6 + 0.4 * i]) for i in range(4)]
        if seats:
            line = [[-1.4, 0, -0.6], [-1.4, 0, 0.6], [0, 0, -1.6], [0, 0, 1.6]]
        else:
            line = [[-1.6, 0, 0], [-2.6, 0, 0], [-3.6, 0, 0]]
        kids += [node(f"{oid}Line{i}", f"{'Seat' if seats else 'Line'}{i}", p) for i, p in enumerate(line)]
        kids.append(node(oid + "Stand", "WorkerStand", [1.3, 0, -0.7]))
        kids.append(arrow(oid))
        pile = oid + "Pile"
        kids.append(node(pile, "Coins", [1.3, 0, 1.6], look=look("plane", COIN_PILE, [1.2, 0.02, 1.0], model="Mat"),
                         components=[trigger([0, 0.5, 0], [1.2, 1.0, 1.0]),
                                     {"type": "GoldSpawner", "goldPrefab": "Coin",
                                      "centerPosition": [0, 0.05, 0], "length": 0.6, "width": 0.5,
                                      "height": 1.8}]))
        self.put(node(oid, ("Table_" if seats else "Shelf_") + product.replace(" ", ""), pos,
                      look=look("box", WOOD, [1.0 if not seats else 1.6, 1.0, 2.0], product,
                                "TableLong" if seats else "ShelfLong"),
                      components=[trigger([1.3, 1, 0], [1.4, 2, 2.2]),
                                  {"type": "ShelvesItem", "guideArrow": oid + "Arrow",
                                   "ProductID": crop,
                                   "ProductPos": [f"{oid}Place{i}" for i in range(4)],
                                   "LineupPos": [f"{oid}Line{i}" for i in range(len(line))],
                                   "Transf_SendProductPos": oid + "Stand", "GoldSpawner": pile}],
                      children=kids))
        self.sections[section]["shelves"].append(oid)
        self.rooms[room]["shelves"].append(oid)
        return oid

    def desk(self, oid, room, pos, prices, wait):
        """A cash desk: customers queue south of it; the cashier post, the trigger where the
        player serves, and the hire pad lie north of it."""
        self.employ_ids += 1
        employ = oid + "Hire"
        kids = [node(f"{oid}Line{i}", f"Line{i}", [0, 0, -1.6 - 1.0 * i]) for i in range(4)]
        kids.append(node(oid + "Post", "CashierPost", [0, 0, 1.2], rotation=[0, 180, 0]))
        kids.append(arrow(oid))
        kids.append(node(oid + "Pile", "Coins", [2.2, 0, 0.6], look=look("plane", COIN_PILE, [1.4, 0.02, 1.2], model="Mat"),
                         components=[trigger([0, 0.5, 0], [1.4, 1.0, 1.2]),
                                     {"type": "GoldSpawner", "guideArrow": oid + "PileArrow",
                                      "goldPrefab": "Coin", "centerPosition": [0, 0.05, 0],
                                      "length": 0.6, "width": 0.5, "height": 1.5}],
                         children=[node(oid + "PileArrow", "GuideArrow", [0, 2.5, 0], active=False,
                                        look=look("box", ARROW, [0.5, 0.8, 0.5], model="Arrow"))]))
        kids.append(node(employ, "CashierHirePad", [-2.2, 0, 1.4], active=False,
                         look=look("plane", PAD, [1.4, 0.02, 1.4], "Hire a cashier", "Pad"),
                         components=[trigger([0, 0.5, 0], [1.4, 1.0, 1.4]),
                                     {"type": "EmployItem", "guideArrow": employ + "Arrow",
                                      "EmployItemId": self.employ_ids,
                                      "Text_LeftCoin": employ + "Price",
                                      "Pos_Employee": oid + "Post",
                                      "List_NeedCoin": prices, "List_WaitTime": wait}],
                         children=[node(employ + "Price", "Price", [0, 0.1, 0],
                                        components=[{"type": "Text", "text": str(prices[0]),
                                                     "fontSize": 28, "color": "#ffffff", "outline": True}]),
                                   arrow(employ)]))
        self.put(node(oid, "CashDesk", pos, look=look("box", WOOD_DARK, [1.6, 1.0, 1.0], "Cash desk", "CashDesk"),
                      components=[trigger([0, 1, 1.2], [2.4, 2, 1.4]),
                                  {"type": "CashDeskItem", "guideArrow": oid + "Arrow",
                                   "LineupPos": [f"{oid}Line{i}" for i in range(4)],
                                   "GoldSpawner": oid + "Pile", "EmployItem": employ}],
                      children=kids))
        self.rooms[room]["desks"].append(oid)
        return oid, oid + "Pile", employ

    def room(self, rid, x0, z0, width, depth, title, hidden):
        """A shop building: floor, low walls (navigation obstacles) with a door gap on the street
        side, the street front with its sign board, and the door: a trigger tagged "Door" for customers
        and a door that opens for the player. The `Shop` and `ShopDoor` models are
        made for exactly this layout, tinted in the room's colour."""
        assert (width, depth) == (SHOP_WIDTH, SHOP_DEPTH), "the shop models fit 13 x 12 rooms"
        gid = f"room{rid}"
        door_z = z0 + SHOP_DOOR_Z
        gap = SHOP_DOOR_GAP
        walls = []
        t = 0.3
        h = 1.2
        segs = [([x0 + width / 2, h / 2, z0], [width, h, t]),
                ([x0 + width / 2, h / 2, z0 + depth], [width, h, t]),
                ([x0 + width, h / 2, z0 + depth / 2], [t, h, depth])]
        low = door_z - gap / 2 - z0
        high = z0 + depth - (door_z + gap / 2)
        segs.append(([x0, h / 2, z0 + low / 2], [t, h, low]))
        segs.append(([x0, h / 2, z0 + depth - high / 2], [t, h, high]))
        # The walls only block paths; the building model draws them.
        for i, (p, s) in enumerate(segs):
            walls.append(node(f"{gid}Wall{i}", "Wall", add(p, [-x0, 0, -z0]),
                              components=[{"type": "NavMeshObstacle", "size": r(s)}]))
        walls.append(node(gid + "Floor", "Building", [width / 2, 0, depth / 2],
                          look=look("plane", ROOF[rid], [width, 0.02, depth], model="Shop")))
        # The building model carries the sign board over the door; the name stands above it.
        walls.append(node(gid + "Sign", "Sign", [0, 3.3, SHOP_DOOR_Z], look=look("", ROOF[rid], [0, 0, 0], title)))
        building = node(gid, title.replace(" ", ""), [x0, 0, z0], children=walls)
        if hidden:
            building["active"] = False
        self.put(building)
        door = f"door{rid}"
        panel = door + "Panel"
        self.put(node(door, f"Door_Room{rid}", [x0, 0, door_z], tag="Door",
                      active=not hidden, look=look("plane", SAND, [1.0, 0.02, gap]),
                      components=[trigger([-0.8, 1, 0], [4.4, 2, gap]),
                                  {"type": "DoorItem", "RoomId": rid},
                                  {"type": "DoorController", "doorAnimator": panel,
                                   "bIsUnlock": True}],
                      # The door model spans the gap across its x, so it is turned to lie along
                      # the wall; its leaves swing open on the animator's "isOpen".
                      children=[node(panel, "DoorPanel", [0, 0, 0], rotation=[0, 90, 0],
                                     look=look("box", ROOF[rid], [gap - 0.2, 2.0, 0.12], model="ShopDoor"),
                                     components=[{"type": "Animator", "speed": 1}])]))
        self.room_origin[rid] = (x0, z0)
        return gid, door

    # ---- pads and guide ---------------------------------------------------------------------

    def pad(self, what, pos, price, fac, fac_one=None, show=(), hide=()):
        """An unlock pad; its area id is its place in the guide's order of pads."""
        area = len(self.pads) + 1
        oid = f"pad{area}"
        comp = {"type": "UnlockArea", "guideArrow": oid + "Arrow", "int_areaId": area,
                "int_needCoin": price, "Text_LeftCoin": oid + "Price", "Go_Lock": oid + "Lock",
                "Go_Line": oid + "Line", "bIsLockHideGac": True, "Go_Fac": fac,
                "List_ShowGo": list(show), "List_HideGo": list(hide)}
        if fac_one:
            comp["Go_FacOne"] = fac_one
            # A locked pad hides only its first facility; the second starts hidden here.
            next(o for o in self.objects if o.get("id") == fac_one)["active"] = False
        # Everything visible sits under the outline, so a pad the guide has not reached is not
        # seen at all: locking hides the outline, the lock and the price.
        self.put(node(oid, "UnlockPad_" + "".join(w[:1].upper() + w[1:] for w in what.split()), pos,
                      components=[trigger([0, 0.5, 0], [1.6, 1.0, 1.6]), {"type": "Animator", "speed": 1},
                                  comp],
                      # The lock floats over the far side of the pad with its name above it (the
                      # character standing on the pad hides it, not the other way), clear of the price.
                      children=[node(oid + "Lock", "Lock", [0.45, 0.95, 0.45],
                                     look=look("box", LOCK, [0.5, 0.45, 0.2], what, "Padlock")),
                                node(oid + "Line", "Pad", [0, 0.01, 0],
                                     look=look("plane", PAD, [1.6, 0.02, 1.6], model="Pad")),
                                node(oid + "Price", "Price", [0, 0.1, 0],
                                     components=[{"type": "Text", "text": str(price), "fontSize": 32,
                                                  "color": "#ffffff", "outline": True}]),
                                arrow(oid)]))
        self.pads.append(oid)
        return oid


def scenery(s):
    """Looks without rules: the farm lane between the plots and the machines, paths from the
    machines to each shop door, lamps along the street, bushes between the shops, and a few
    crates, barrels and hay bales. Nothing here blocks a path or takes part in the game."""
    def prop(oid, name, pos, model, size, color, turn=0, scale=None, mesh="box"):
        extra = {"rotation": [0, turn, 0]} if turn else {}
        if scale:
            extra["scale"] = scale
        s.put(node(oid, name, pos, look=look(mesh, color, size, model=model), **extra))

    # Lighter patches of grass over the farm side of the ground, away from the street and the
    # shops (whose floors they would show through); the same places on every run.
    seed = 7
    for i in range(40):
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        x = -21 + (seed % 2700) / 100.0
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        z = -23 + (seed % 6500) / 100.0
        prop(f"patch{i}", "GrassPatch", [x, 0, z], "GrassPatch", [1.8, 0.02, 1.8], "#a8d672",
             turn=(i * 53) % 360, mesh="plane")

    # Path tiles are 2 x 2, laid edge to edge (overlapping tiles would flicker), 1.8 wide.
    for i, z in enumerate(range(-13, 36, 2)):
        prop(f"lane{i}", "Path", [-2.1, 0, z], "Path", [1.8, 0.02, 2], SAND, scale=[0.9, 1, 1], mesh="plane")
    for rid, door_z in enumerate([-14 + SHOP_DOOR_Z, SHOP_DOOR_Z, 14 + SHOP_DOOR_Z, 28 + SHOP_DOOR_Z], start=1):
        for k, x in enumerate([1.5, 3.5, 5.5, 7.5]):
            prop(f"walk{rid}_{k}", "Path", [x, 0, door_z], "Path", [2, 0.02, 1.8], SAND, scale=[1, 1, 0.9],
                 mesh="plane")
    for i, z in enumerate([-18, -4, 10, 24]):
        prop(f"lamp{i}", "Lamp", [7.0, 0, z], "Lamp", [0.3, 3.0, 0.3], "#5f6b78", mesh="cylinder")
    for i, (x, z) in enumerate((x, z) for z in (-1, 13, 27) for x in (12, 16.5, 21)):
        prop(f"bush{i}", "Bush", [x, 0, z], "Bush", [1.0, 0.7, 0.8], "#5fb84a", turn=(i * 73) % 360, mesh="sphere")
    for i, (pos, turn) in enumerate([([-2.6, 0, -19.6], 10), ([-2.4, 0, -18.7], 35), ([-11.4, 0, -12.0], 0)]):
        prop(f"crate{i}", "Crate", pos, "Crate", [0.8, 0.7, 0.8], WOOD, turn=turn)
    for i, pos in enumerate([[-3.1, 0, -18.9], [-12.3, 0, -12.2], [-11.6, 0, -13.0]]):
        prop(f"barrel{i}", "Barrel", pos, "Barrel", [0.7, 0.9, 0.7], WOOD, mesh="cylinder")
    for i, (pos, turn) in enumerate([([-19.6, 0, 1.6], 20), ([-19.9, 0, 2.8], 80), ([-18.2, 0, 12.8], 45)]):
        prop(f"hay{i}", "HayBale", pos, "Hay", [1.0, 1.0, 0.7], "#d8c070", turn=turn, scale=[2.5, 2.5, 2.5],
             mesh="cylinder")


def build():
    s = Scene()
    s.put(node("ground", "Ground", [0, 0, 9], look=look("plane", GROUND, [52, 0.1, 72]),
               components=[{"type": "NavMeshSurface", "size": [52, 0, 72]}]))
    s.put(node("street", "Street", [9, 0.005, 6], look=look("plane", SAND, [3, 0.01, 76])))
    s.put({"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [-6, 11, -20],
           "rotation": [45, 45, 0],
           "components": [{"type": "Camera", "orthographic": False, "fieldOfView": 40,
                           "nearClipPlane": 0.3, "farClipPlane": 200},
                          {"type": "FollowCamera", "follow": "player", "offset": [-8, 11, -8],
                           "smoothTime": 0.15}]})
    s.put({"id": "vcam", "name": "VirtualCamera", "active": False,
           "components": [{"type": "VirtualCamera", "offset": [-6, 9, -6], "priority": 10}]})
    s.put({"template": "Player", "id": "player", "position": [2, 0, -12]})
    for i, p in enumerate(TREES):
        s.put(node(f"tree{i}", "Tree", p, rotation=[0, (i * 47) % 360, 0],
                   look=look("cylinder", "#4f9a3a", [1.2, 2.4, 1.2], model="Tree")))

    scenery(s)

    # Buildings. Room 1 (the main shop) stands from the start; the others appear with their pads.
    s.room(1, 10, -14, 13, 12, "Shop", hidden=False)
    s.room(2, 10, 0, 13, 12, "Room 2", hidden=True)
    s.room(3, 10, 14, 13, 12, "Room 3", hidden=True)
    s.room(4, 10, 28, 13, 12, "Room 4", hidden=True)

    def in_room(rid, dx, dz):
        x0, z0 = s.room_origin[rid]
        return [x0 + dx, 0, z0 + dz]

    cashier_prices = [[300, 600, 1000, 1500], [500, 1000, 1500, 2000],
                      [800, 1500, 2200, 3000], [1000, 2000, 3000, 4000]]
    cashier_wait = [2.0, 2.0, 1.5, 1.0, 0.6]

    # ---- section 1: wheat, chickens; the main shop -------------------------------------------
    wheatA = s.plot("plotWheatA", 1, [-5, 0, -10], 1)
    wheatB = s.plot("plotWheatB", 1, [-5, 0, -6.5], 1)
    wheatC = s.plot("plotWheatC", 1, [-9.5, 0, -10], 1)
    mill = s.machine("mMill", 1, [0, 0, -9], 1)
    hens = s.hen_pen("hens", [-14, 0, -8], 1)
    grill = s.machine("mGrill", 9, [0, 0, -4], 1)
    bread = s.shelf("sBread", 1, 1, in_room(1, 9.5, 3.0), 1)
    roast = s.shelf("sRoast", 9, 1, in_room(1, 9.5, 6.5), 1)
    desk1, pile1, hire1 = s.desk("desk1", 1, in_room(1, 4.0, 9.0), cashier_prices[0], cashier_wait)

    office = "office"
    office_pad = "officeHire"
    s.put(node(office, "StaffOffice", [-6, 0, -18],
               look=look("box", "#cfd8dc", [5, 0.05, 4], "Staff office", "Office"),
               components=[{"type": "HRItem", "HREmployItem": office_pad}],
               children=[node(office_pad, "HirePad", [0, 0, 0], active=False,
                              look=look("plane", PAD_RING, [1.6, 0.02, 1.6], "Hire workers", "Pad"),
                              components=[trigger([0, 0.5, 0], [1.6, 1.0, 1.6]),
                                          {"type": "HREmployItem", "EmployItemId": 1}])]))
    office_guide = "officeGuide"
    # Part of the office, so it appears with it.
    office_obj = next(o for o in s.objects if o.get("id") == office)
    office_obj["children"].append(node(office_guide, "OfficeWelcome", [2.5, 0, 1], look=look("plane", COIN_PILE, [1.4, 0.02, 1.2], "Gift", "Mat"),
               components=[trigger([0, 0.5, 0], [1.4, 1.0, 1.2]),
                           {"type": "GuideArea", "guideArrow": office_guide + "Arrow"},
                           {"type": "GoldSpawner", "guideArrow": office_guide + "Arrow", "goldPrefab": "Coin",
                            "centerPosition": [0, 0.05, 0], "length": 0.6, "width": 0.5, "height": 1.5}],
               children=[arrow(office_guide, PILE_ARROW_HEIGHT)]))
    gift = "gift"
    s.put(node(gift, "WelcomeCoins", [3.5, 0, -13], look=look("plane", COIN_PILE, [1.4, 0.02, 1.2], "Gift", "Mat"),
               components=[trigger([0, 0.5, 0], [1.4, 1.0, 1.2]),
                           {"type": "GuideArea", "guideArrow": gift + "Arrow"},
                           {"type": "GoldSpawner", "guideArrow": gift + "Arrow", "goldPrefab": "Coin",
                            "centerPosition": [0, 0.05, 0], "length": 0.6, "width": 0.5, "height": 1.5}],
               children=[arrow(gift, PILE_ARROW_HEIGHT)]))

    s.step(gift, "coins")
    s.step(s.pad("Mill", [-0.5, 0, -11.5], 200, mill), "machine")
    s.step(wheatA, "harvest")
    s.step(mill, "to_machine")
    s.step(s.pad("Bread shelf", in_room(1, 7.0, 1.2), 200, bread), "shelf")
    s.step(mill, "collect")
    s.step(bread, "stock")
    s.step(s.pad("Cash desk", in_room(1, 2.0, 7.0), 300, desk1), "desk")
    s.step(desk1, "serve")
    s.step(pile1, "coins")
    s.step(hire1, "cashier")
    s.step(s.pad("Wheat fields", [-7.5, 0, -13.5], 150, wheatB, wheatC), "field")
    # A machine opens before the harvest it takes, so nothing is ever carried with nowhere to go.
    s.step(s.pad("Chicken pen", [-10.5, 0, -5], 200, hens), "area")
    s.step(s.pad("Grill", [2.5, 0, -6.5], 300, grill), "machine")
    s.step(hens + "0", "chicken")
    s.step(grill, "to_machine")
    s.step(s.pad("Roast chicken shelf", in_room(1, 7.0, 5.0), 300, roast), "shelf")
    s.step(grill, "collect")
    s.step(roast, "stock")
    s.step(desk1, "serve")
    s.step(pile1, "coins")
    s.step(s.pad("Staff office", [-2.5, 0, -15.5], 400, office), "office")
    s.step(office_guide, "workers")
    s.step(mill, "collect")
    s.step(bread, "stock")
    s.step(pile1, "coins")
    s.step(hens + "1", "chicken")

    # ---- section 2: corn, tomato, the cattle pen; room 2 ------------------------------------
    cornA = s.plot("plotCornA", 2, [-5, 0, 2], 2)
    cornB = s.plot("plotCornB", 2, [-9.5, 0, 2], 2)
    tomA = s.plot("plotTomatoA", 3, [-5, 0, 6], 2)
    tomB = s.plot("plotTomatoB", 3, [-9.5, 0, 6], 2)
    grass = s.plot("plotGrass", 11, [-16, 0, 10], 2, spots=3, unlimited=True)
    popper = s.machine("mPopper", 2, [0, 0, 1.5], 2)
    press = s.machine("mPress", 3, [0, 0, 6], 2)
    dairy = s.machine("mDairy", 10, [0, 0, 10.5], 2)
    cow, trough, milk, paddock = s.cattle_pen("cow", [-15, 0, 4], 2)
    popcorn = s.shelf("sPopcorn", 2, 2, in_room(2, 9.5, 3.0), 2)
    ketchup = s.shelf("sKetchup", 3, 2, in_room(2, 9.5, 6.5), 2)
    cheese = s.shelf("sCheese", 10, 2, in_room(2, 9.5, 10.0), 2)
    desk2, pile2, hire2 = s.desk("desk2", 2, in_room(2, 4.0, 9.0), cashier_prices[1], cashier_wait)
    room2 = ("room2", "door2")

    assert len(s.guide) == 27, len(s.guide)
    s.step(s.pad("Corn fields", [-7.5, 0, -1.5], 500, cornA, cornB), "field")
    s.step(s.pad("Popper", [2.5, 0, -1.0], 600, popper), "machine")
    s.step(cornA, "harvest")
    s.step(popper, "to_machine")
    s.step(s.pad("Popcorn shelf", [5.5, 0, 0.5], 700, popcorn, show=room2), "shelf")
    s.step(popper, "collect")
    s.step(popcorn, "stock")
    s.step(s.pad("Cash desk 2", in_room(2, 2.0, 7.0), 800, desk2), "desk")
    s.step(hire2, "cashier")  # a desk without a cashier loses every customer
    s.step(s.pad("Tomato fields", [-12.5, 0, 0], 900, tomA, tomB), "field")
    s.step(s.pad("Ketchup press", [2.5, 0, 3.8], 1000, press), "machine")
    s.step(tomA, "harvest")
    s.step(press, "to_machine")
    s.step(s.pad("Ketchup shelf", in_room(2, 7.0, 5.0), 1100, ketchup), "shelf")
    s.step(ketchup, "stock")
    s.step(s.pad("Grass field", [-19, 0, 7.5], 1200, grass), "field")
    s.step(s.pad("Cow", [-12, 0, 9], 1300, milk, show=(cow, paddock)), "area")
    s.step(s.pad("Dairy", [2.5, 0, 8.5], 1400, dairy), "machine")
    s.step(grass, "grass")
    s.step(trough, "feed")
    s.step(milk, "milk")
    s.step(dairy, "to_machine")
    s.step(s.pad("Cheese shelf", in_room(2, 7.0, 8.5), 1500, cheese), "shelf")

    # ---- section 3: apple, potato, strawberry, carrot, lemon; rooms 3 and 4 ------------------
    assert len(s.guide) == 50, len(s.guide)
    plots3, machines3 = {}, {}
    for k, crop in enumerate([4, 5, 6, 7, 8]):
        z = 15 + 4.5 * k
        plots3[crop] = s.plot(f"plot{CROPS[crop][0]}", crop, [-5, 0, z], 3)
        machines3[crop] = s.machine(f"m{CROPS[crop][3].replace(' ', '')}", crop, [0, 0, z], 3)
    pie = s.shelf("sPie", 4, 3, in_room(3, 9.5, 3.0), 3)
    fries = s.shelf("sFries", 5, 3, in_room(3, 9.5, 6.5), 3)
    jam = s.shelf("sJam", 6, 3, in_room(3, 9.5, 10.0), 3)
    cake = s.shelf("tCake", 7, 4, in_room(4, 8.5, 3.5), 3, seats=True)
    lemonade = s.shelf("tLemonade", 8, 4, in_room(4, 8.5, 8.5), 3, seats=True)
    desk3, pile3, hire3 = s.desk("desk3", 3, in_room(3, 4.0, 9.0), cashier_prices[2], cashier_wait)
    desk4, pile4, hire4 = s.desk("desk4", 4, in_room(4, 4.0, 9.0), cashier_prices[3], cashier_wait)

    def pad3(crop, price_plot, price_machine):
        z = 15 + 4.5 * crop_index(crop)
        s.step(s.pad(f"{CROPS[crop][0]} field", [-8.5, 0, z - 1.0], price_plot, plots3[crop]), "field")
        s.step(s.pad(CROPS[crop][3], [2.5, 0, z + 1.6], price_machine, machines3[crop]), "machine")

    def crop_index(crop):
        return [4, 5, 6, 7, 8].index(crop)

    # Prices here follow the coins coming in, not the order of the pads: until the cake table
    # opens the cheap section-3 products earn little per trip, so those pads cost less. Each
    # goal then takes minutes, as the early ones do, rather than a quarter of an hour.
    pad3(4, 1360, 1260)
    s.step(plots3[4], "harvest")
    s.step(machines3[4], "to_machine")
    s.step(s.pad("Pie shelf", [5.5, 0, 14.5], 1350, pie, show=("room3", "door3")), "shelf")
    s.step(machines3[4], "collect")
    s.step(pie, "stock")
    s.step(s.pad("Cash desk 3", in_room(3, 2.0, 7.0), 1210, desk3), "desk")
    s.step(desk3, "serve")
    s.step(hire3, "cashier")
    pad3(5, 900, 930)
    s.step(s.pad("Fries shelf", in_room(3, 7.0, 5.0), 900, fries), "shelf")
    s.step(fries, "stock")
    pad3(6, 1080, 1050)
    s.step(s.pad("Jam shelf", in_room(3, 7.0, 8.5), 1100, jam), "shelf")
    s.step(jam, "stock")
    pad3(7, 2350, 2360)
    s.step(s.pad("Cake table", [5.5, 0, 28.5], 2420, cake, show=("room4", "door4")), "shelf")
    s.step(s.pad("Cash desk 4", in_room(4, 2.0, 7.0), 1200, desk4), "desk")
    s.step(hire4, "cashier")
    pad3(8, 1250, 2230)
    s.step(s.pad("Lemonade table", in_room(4, 6.0, 6.0), 2320, lemonade), "shelf")
    s.step(lemonade, "stock")
    s.step(desk4, "serve")
    s.step(pile4, "coins")

    # ---- customers, staff and managers -------------------------------------------------------
    def route(name, points):
        ids = []
        for i, (x, z) in enumerate(points):
            ids.append(f"{name}{i}")
            s.put(node(f"{name}{i}", f"{name}{i}", [x, 0, z]))
        return ids

    street = 8.6
    main = route("routeMain", [(street, -24), (street, -8), (street, 6), (street, 20), (3, 38)])
    one = route("routeOne", [(street, 38), (street, 20), (street, 6), (street, -8), (3, -24)])
    two = route("routeTwo", [(street, -24), (street, 20), (street, 34), (3, 42)])
    three = route("routeThree", [(3, 42), (street, 34), (street, 20), (street, 6), (3, -24)])
    s.put(node("staffPoint0", "CashierDoor", [street, 0, -20]))
    s.put(node("staffPoint1", "WorkerDoor", [-6, 0, -15]))
    s.put(node("staffPoint2", "WorkerDoor", [-5, 0, -15]))
    posts = []
    for i in range(6):
        posts.append(f"post{i}")
        s.put(node(f"post{i}", f"WorkerPost{i}", [-8 + 1.0 * i, 0, -18.5]))

    sec = s.sections
    s.put({"id": "roles", "name": "RoleManager",
           "components": [{"type": "RoleManager", "characterPrefab": "Customer",
                           "List_Employee": ["Cashier", "Employee_1", "Employee_2"],
                           "List_EmployeePoint": ["staffPoint0", "staffPoint1", "staffPoint2"],
                           "waypoints": main, "waypointOnes": one, "waypointTwos": two,
                           "waypointThrees": three, "VirtualCamera": "vcam", "minSpawnInterval": 1,
                           "maxSpawnInterval": 5, "player": "player", "Pos_Employee": posts}]})
    s.put({"id": "areas", "name": "AreaManager",
           "components": [{"type": "AreaManager",
                           "List_UnlockAreas": s.pads,
                           "List_GuideTrans": [t for t, _ in s.guide],
                           "List_GuideText": [k for _, k in s.guide],
                           "List_CropItem": sec[1]["crops"], "List_CropItemTwo": sec[2]["crops"],
                           "List_CropItemThree": sec[3]["crops"],
                           "List_ProductionItem": sec[1]["machines"],
                           "List_ProductionItemTwo": sec[2]["machines"],
                           "List_ProductionItemThree": sec[3]["machines"],
                           "List_ShelvesItem": sec[1]["shelves"],
                           "List_ShelvesItemTwo": sec[2]["shelves"],
                           "List_ShelvesItemThree": sec[3]["shelves"]}]})
    rooms = s.rooms
    s.put({"id": "rooms", "name": "GameSceneManager",
           "components": [{"type": "GameSceneManager",
                           "List_ShelvesItem": rooms[1]["shelves"],
                           "List_ShelvesItemRoomOne": rooms[2]["shelves"],
                           "List_ShelvesItemRoomTwo": rooms[3]["shelves"],
                           "List_ShelvesItemRoomThree": rooms[4]["shelves"],
                           "List_CashDeskItem": rooms[1]["desks"],
                           "List_CashDeskItemRoomOne": rooms[2]["desks"],
                           "List_CashDeskItemRoomTwo": rooms[3]["desks"],
                           "List_CashDeskItemRoomThree": rooms[4]["desks"]}]})
    # The first plot is open from the start; everything else waits for its pad.
    s.put({"id": "firstPlot", "name": "FirstPlot",
           "components": [{"type": "StartUnlocked", "List_Crops": [wheatA]}]})
    s.put({"id": "game", "name": "GameManager",
           "components": [{"type": "GameManager", "roleManager": "roles", "AreaManager": "areas",
                           "SceneManager": "rooms"}]})
    s.put({"template": "GameUI", "id": "ui"})
    s.put(joystick_canvas())
    return s


def joystick_canvas():
    def rect(amin, amax, size):
        return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "sizeDelta": size}
    return {"id": "canvas", "name": "Canvas",
            "components": [rect([0, 0], [1, 1], [0, 0]),
                           {"type": "Canvas", "sortingOrder": 0, "referenceResolution": [1280, 720],
                            "matchWidthOrHeight": 0.5}],
            "children": [{"id": "stickArea", "name": "JoystickArea",
                          "components": [rect([0, 0], [1, 1], [0, 0]),
                                         {"type": "Image", "color": "#ffffff00", "raycastTarget": True},
                                         {"type": "VirtualJoystick", "joystickBackground": "stickBase",
                                          "joystickHandle": "stickHandle", "currPlayer": "player"}],
                          "children": [{"id": "stickBase", "name": "JoystickBase",
                                        "components": [rect([0.5, 0.5], [0.5, 0.5], [220, 220]),
                                                       {"type": "Image", "sprite": "joystick_base",
                                                        "color": "#ffffff99", "raycastTarget": False}],
                                        "children": [{"id": "stickHandle", "name": "JoystickHandle",
                                                      "components": [rect([0.5, 0.5], [0.5, 0.5], [100, 100]),
                                                                     {"type": "Image", "sprite": "joystick_handle",
                                                                      "color": "#ffffffcc",
                                                                      "raycastTarget": False}]}]}]}]}


def compact(value, indent=0):
    """JSON with one key per line, but arrays of numbers or of short strings on one line."""
    pad = " " * indent
    inner = " " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{inner}{json.dumps(k, ensure_ascii=False)}: {compact(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        flat = all(not isinstance(v, (dict, list)) for v in value)
        if flat:
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        return "[\n" + ",\n".join(inner + compact(v, indent + 1) for v in value) + "\n" + pad + "]"
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return json.dumps(value, ensure_ascii=False)


def outputs():
    s = build()
    scene = compact({"objects": s.objects}) + "\n"
    order = compact({"ID": 1, "UnlockAreas": list(range(1, len(s.pads) + 1))}) + "\n"
    return {"Scenes/Game.json": scene, "Configs/ConfUnlockData/ConfUnlockData1.json": order}


def template_problems(content):
    """The harvest unit and product templates of each crop are named after the crop the scene
    grows under that id (Fruit_3 is "Fruit_Tomato"), so templates, models and labels agree."""
    problems = []
    for crop, (name, *_rest) in CROPS.items():
        for kind in ("Fruit", "Product"):
            path = os.path.join(content, "Templates", f"{kind}_{crop}.json")
            want = f"{kind}_{name.replace(' ', '')}"
            try:
                with open(path, encoding="utf-8") as f:
                    got = json.load(f).get("name")
            except (OSError, ValueError) as e:
                problems.append(f"{path}: cannot be read ({e})")
                continue
            if got != want:
                problems.append(f"{path} is named {got!r}, but the game scene grows {name} as crop {crop}: "
                                f"name it {want!r}")
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default=os.path.join(here, "..", "..", "content"))
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 if the committed files differ from the output")
    args = parser.parse_args()
    stale = []
    for rel, text in outputs().items():
        path = os.path.join(args.content, rel)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(rel)
            except OSError:
                stale.append(rel)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for rel in stale:
        print(f"{rel} differs from what tools/scenegen/make_game_scene.py writes; run it", file=sys.stderr)
    problems = template_problems(args.content)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if stale or problems else 0


if __name__ == "__main__":
    sys.exit(main())
