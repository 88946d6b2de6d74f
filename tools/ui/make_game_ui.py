#!/usr/bin/env python3
"""Writes content/Templates/GameUI.json: the HUD canvas and every dialog panel of the game scene.

The layout is laid out for a 1280x720 reference canvas that scales by the mean of width and
height, so a portrait 720x1280 screen keeps the same units: every card is at most 640 wide and
680 tall so it fits either way. Run it after changing the layout; a test checks that the
committed file is what this script writes (`--check`).
"""
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "Templates" / "GameUI.json"

INK = "#3a3a3a"
WHITE = "#ffffff"
COIN = "#ffcc33"
DIAMOND = "#4fd1e8"
GOOD = "#4caf50"
BAD = "#e53935"
BLUE = "#4f86c6"
ORANGE = "#f0ad4e"
RED = "#d9534f"
WOOD = "#b07a47"
GRASS = "#7fbf5a"
GREY = "#9aa0a6"
CROP_COUNT = 8


def crop_colours():
    """The crop choice shows each crop in the colour of its harvest unit (content/Templates/Fruit_N.json),
    so the panel follows the templates when a crop changes."""
    colours = []
    for n in range(1, CROP_COUNT + 1):
        path = ROOT / "content" / "Templates" / ("Fruit_%d.json" % n)
        look = json.loads(path.read_text(encoding="utf-8")).get("look", {})
        if "color" not in look:
            raise SystemExit("%s: the look has no colour" % path)
        colours.append(look["color"])
    return colours


LANGUAGE_KEYS = ["简体中文", "繁体中文", "英语", "日语", "俄语", "韩语", "德语", "法语", "葡萄牙语", "西班牙语",
                 "印地语", "印尼语"]


def darker(colour, share=0.72):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * share), int(g * share), int(b * share))


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch(inset=(0, 0, 0, 0)):
    """Fills the parent, less (left, bottom, right, top)."""
    left, bottom, right, top = inset
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [-(left + right), -(bottom + top)], "anchoredPosition": [(left - right) / 2, (bottom - top) / 2]}


def node(oid, name, layout, comps=(), children=(), active=True):
    # Objects are named by their ids (so tests and dumps can find each one), the dialogs by
    # their class.
    o = {"id": oid, "name": name if name.startswith("Panel_") else oid, "components": [layout] + list(comps)}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def image(colour, sprite="panel", raycast=False):
    return {"type": "Image", "sprite": sprite, "color": colour, "raycastTarget": raycast}


def text(value="", size=24, colour=INK, outline=False):
    return {"type": "Text", "text": value, "fontSize": size, "color": colour, "outline": outline}


def label(oid, layout, value="", size=24, colour=INK, key=None, outline=False, active=True):
    comps = [text(value, size, colour, outline)]
    if key:
        comps.append({"type": "LocalizedText", "key": key})
    return node(oid, oid, layout, comps, active=active)


def icon(oid, kind, layout):
    if kind == "coin":
        return node(oid, oid, layout, [image(COIN, "icon_coin")])
    # A gem: a square turned to stand on its corner, a little smaller so it fills the same box.
    # It turns about its centre, so the pivot moves there first.
    size, pivot, pos = layout["sizeDelta"], layout["pivot"], layout["anchoredPosition"]
    layout = dict(layout, sizeDelta=[round(v * 0.74) for v in size], pivot=[0.5, 0.5],
                  anchoredPosition=[pos[i] + (0.5 - pivot[i]) * size[i] for i in (0, 1)])
    gem = node(oid, oid, layout, [image(DIAMOND, "icon_diamond")])
    gem["rotation"] = [0, 0, 45]
    return gem


def button(oid, layout, colour, children=(), active=True):
    """A filled rounded button: the darker edge is the button's own picture, the face sits 4 units
    higher on it, and the labels ride on the face."""
    face = node(oid + "Face", "Face", stretch((0, 4, 0, 0)), [image(colour, "button")], children)
    return node(oid, oid, layout, [image(darker(colour), "button", True), {"type": "Button"}], [face], active)


def card_panel(pid, name, component, size, colour, title_key, content, close=True, dim_closes=True):
    """A dialog: the dimmed world behind (which also closes it when tapped, if dim_closes), a
    rounded white card with a coloured title bar and a close button at its top right."""
    w, h = size
    card_children = [
        node(pid + "Title", "TitleBar", rect((0.5, 1), (w, 76), (0, 0), (0.5, 1)), [image(colour, "panel_title")],
             [label(pid + "TitleText", stretch((80, 0, 80, 0)), title_key, 34, WHITE, title_key, outline=True)]),
    ]
    if close:
        card_children.append(button(pid + "Close", rect((1, 1), (60, 60), (-14, -8), (1, 1)), BAD,
                                    [label(pid + "CloseX", stretch(), "X", 30, WHITE)]))
    card_children += content
    dim = node(pid + "Dim", pid + "Dim", stretch(), [image("#00000080", "", True)] + ([{"type": "Button"}] if dim_closes else []))
    card = node(pid + "Card", pid + "Card", rect((0.5, 0.5), (w, h)), [image(WHITE, "panel", True), {"type": "Animator"}],
                card_children)
    fields = {"type": component, "Anim_Dialog": pid + "Card"}
    if close:
        fields["Btn_Close"] = pid + "Close"
    if dim_closes:
        fields["Btn_CloseBg"] = pid + "Dim"
    return node(pid, name, stretch(), [fields], [dim, card], active=False), fields


def price_button(oid, layout, colour, kind, value_id, value=""):
    """A buy button showing its price with the currency's icon."""
    return button(oid, layout, colour, [
        icon(oid + "Icon", kind, rect((0, 0.5), (30, 30), (14, 0), (0, 0.5))),
        label(value_id, stretch((48, 0, 8, 0)), value, 24, WHITE, outline=True),
    ])


# ---------------------------------------------------------------- HUD

def hud():
    coin_box = node("coinBox", "CoinCounter", rect((0, 1), (200, 60), (20, -18), (0, 1)), [image("#00000059", "bar")], [
        icon("coinIcon", "coin", rect((0, 0.5), (48, 48), (6, 0), (0, 0.5))),
        label("coinText", stretch((62, 0, 12, 0)), "0", 30, WHITE, outline=True),
        label("coinGain", rect((0.5, 0), (160, 40), (10, -44), (0.5, 1)), "+0", 28, COIN, outline=True, active=False),
    ])
    diamond_box = node("diamondBox", "DiamondCounter", rect((0, 1), (150, 60), (232, -18), (0, 1)), [image("#00000059", "bar")], [
        icon("diamondIcon", "diamond", rect((0, 0.5), (40, 40), (10, 0), (0, 0.5))),
        label("diamondText", stretch((58, 0, 12, 0)), "0", 30, WHITE, outline=True),
    ])
    buttons = [
        button("btnSetting", rect((1, 1), (84, 76), (-20, -14), (1, 1)), BLUE,
               [label("btnSettingText", stretch((4, 0, 4, 0)), "设置", 22, WHITE, "设置", outline=True)]),
        button("btnStore", rect((1, 1), (84, 76), (-116, -14), (1, 1)), ORANGE,
               [label("btnStoreText", stretch((4, 0, 4, 0)), "商店", 22, WHITE, "商店", outline=True)]),
        button("btnCoin", rect((1, 1), (84, 76), (-212, -14), (1, 1)), GOOD, [
            icon("btnCoinIcon", "coin", rect((0.5, 0.5), (40, 40), (-10, 0))),
            label("btnCoinPlus", rect((0.5, 0.5), (30, 40), (22, 0)), "+", 34, WHITE, outline=True),
        ]),
    ]
    # Below the top row in both orientations, well above the character in the screen's middle.
    guide = node("guideBox", "guideBox", rect((0.5, 1), (600, 64), (0, -112), (0.5, 1)), [image("#ffffffe6", "bar")], [
        label("guideText", stretch((24, 0, 24, 0)), "", 26, INK),
    ], active=False)
    slots = [node("notice%d" % i, "notice%d" % i, rect((0.5, 1), (520, 52), (0, -188 - 58 * i), (0.5, 1)),
                  [image("#e53935e0", "bar"), {"type": "Item_Notice", "Text_Notice": "notice%dText" % i}],
                  [label("notice%dText" % i, stretch((16, 0, 16, 0)), "", 24, WHITE)], active=False)
             for i in range(3)]
    notices = node("noticeStrip", "Panel_Notice", stretch(),
                   [{"type": "Panel_Notice", "List_Notice": ["notice%d" % i for i in range(3)]}], slots)
    return [coin_box, diamond_box] + buttons + [guide], notices


# ---------------------------------------------------------------- panels

ROWS = [(1, "雇佣工人"), (2, "携带容量"), (3, "行走速度")]


def employ_panel():
    rows = []
    for index, (row_id, key) in enumerate(ROWS):
        rid = "employRow%d" % row_id
        pips = [node("%sPip%d" % (rid, p), "Pip", rect((0, 0), (24, 24), (16 + 30 * p, 18), (0, 0)),
                     [image(COIN, "pip_ring")]) for p in range(6)]
        rows.append(node(rid, "EmployUIItem", rect((0.5, 1), (600, 124), (0, -92 - 132 * index), (0.5, 1)), [
            image("#f4efe6", "panel"),
            {"type": "EmployUIItem", "ID": row_id, "Btn_Diamond": rid + "Diamond", "Btn_AD": rid + "AD",
             "Btn_Coin": rid + "Coin", "Text_Diamond": rid + "DiamondText", "Text_Coin": rid + "CoinText",
             "Text_AD": rid + "ADText", "List_LevelImage": ["%sPip%d" % (rid, p) for p in range(6)],
             "Sp_Lv": "pip_dot_on"},
        ], [label(rid + "Name", rect((0, 1), (200, 50), (14, -10), (0, 1)), key, 24, INK, key)] + pips + [
            price_button(rid + "Diamond", rect((1, 0.5), (116, 64), (-270, 0), (1, 0.5)), BLUE, "diamond", rid + "DiamondText"),
            price_button(rid + "Coin", rect((1, 0.5), (130, 64), (-136, 0), (1, 0.5)), GOOD, "coin", rid + "CoinText"),
            button(rid + "AD", rect((1, 0.5), (116, 64), (-12, 0), (1, 0.5)), ORANGE, [
                label(rid + "ADLabel", rect((0.5, 1), (108, 30), (0, -2), (0.5, 1)), "看广告", 20, WHITE, "看广告", outline=True),
                label(rid + "ADText", rect((0.5, 0), (108, 28), (0, 4), (0.5, 0)), "(0/0)", 20, WHITE, outline=True),
            ]),
        ]))
    guide = node("employGuide", "Guide", rect((0.5, 0), (600, 96), (0, 16), (0.5, 0)), [image("#fff3c4", "panel")], [
        label("employGuideText", rect((0, 0.5), (380, 84), (14, 0), (0, 0.5)), "送你1000金币！雇佣你的第一名工人吧", 22, INK,
              "送你1000金币！雇佣你的第一名工人吧"),
        node("employGuidePointer", "Pointer", rect((1, 0.5), (190, 88), (-8, 0), (1, 0.5)), [image("#ffdd33", "pointer_ring")]),
        price_button("employPurchase", rect((1, 0.5), (170, 68), (-18, 0), (1, 0.5)), BLUE, "diamond", "employPurchaseText", "3"),
    ], active=False)
    panel, fields = card_panel("panelEmploy", "Panel_Employ", "Panel_Employ", (640, 620), WOOD, "员工", rows + [guide],
                               dim_closes=False)
    fields.update({"go_Guide": "employGuide", "Btn_Purchase": "employPurchase",
                   "List_EmployUIItem": ["employRow%d" % r for r, _ in ROWS]})
    return panel


def coin_panel():
    def offer(oid, x, key, kind_amount, amount_id, buy):
        return node(oid, "Offer", rect((0.5, 0.5), (250, 250), (x, 10)), [image("#f4efe6", "panel")], [
            label(oid + "Title", rect((0.5, 1), (236, 44), (0, -8), (0.5, 1)), key, 22, INK, key),
            icon(oid + "Icon", "coin", rect((0.5, 0.5), (64, 64), (-50, 22))),
            label(amount_id, rect((0.5, 0.5), (120, 50), (34, 22)), "0", 34, "#e0a800", outline=False),
            buy,
        ])
    ad_buy = button("coinAD", rect((0.5, 0), (200, 64), (0, 14), (0.5, 0)), ORANGE,
                    [label("coinADText", stretch((6, 0, 6, 0)), "看广告", 22, WHITE, "看广告", outline=True)])
    diamond_buy = price_button("coinDiamond", rect((0.5, 0), (200, 64), (0, 14), (0.5, 0)), BLUE, "diamond", "coinCostDiamond")
    content = [
        offer("coinOfferAD", -135, "看广告获得金币", "coin", "coinADGet", ad_buy),
        offer("coinOfferDiamond", 135, "用钻石兑换", "coin", "coinDiamondGet", diamond_buy),
        button("coinConfirm", rect((0.5, 0), (200, 60), (0, 18), (0.5, 0)), GOOD,
               [label("coinConfirmText", stretch(), "确定", 26, WHITE, "确定", outline=True)]),
    ]
    panel, fields = card_panel("panelCoin", "Panel_Coin", "Panel_Coin", (600, 470), "#e0a800", "获取金币", content)
    fields.update({"Text_CostDiamond": "coinCostDiamond", "Text_ADGetCoin": "coinADGet",
                   "Text_DiamondGetCoin": "coinDiamondGet", "Btn_Confirm": "coinConfirm",
                   "Btn_ADPurchase": "coinAD", "Btn_DiamondPurchase": "coinDiamond"})
    return panel


def offline_panel():
    content = [
        label("offlineText", rect((0.5, 1), (480, 70), (0, -96), (0.5, 1)), "你不在的时候，农场为你赚取了", 24, INK,
              "你不在的时候，农场为你赚取了"),
        icon("offlineIcon", "coin", rect((0.5, 0.5), (64, 64), (-70, 10))),
        label("offlineAmount", rect((0.5, 0.5), (160, 60), (30, 10)), "0", 40, "#e0a800"),
        button("offlineGet", rect((0.5, 0), (200, 64), (-110, 22), (0.5, 0)), GOOD,
               [label("offlineGetText", stretch((6, 0, 6, 0)), "领取", 24, WHITE, "领取", outline=True)]),
        button("offlineADGet", rect((0.5, 0), (200, 64), (110, 22), (0.5, 0)), ORANGE,
               [label("offlineADGetText", stretch((6, 0, 6, 0)), "双倍领取", 24, WHITE, "双倍领取", outline=True)]),
    ]
    # Collect or collect double are the ways out: closing it another way would throw the coins away.
    panel, fields = card_panel("panelOffline", "Panel_Offline", "Panel_Offline", (540, 400), GOOD, "离线收益", content,
                               close=False, dim_closes=False)
    fields.update({"Text_AllCoin": "offlineAmount", "Btn_Get": "offlineGet", "Btn_ADGet": "offlineADGet"})
    return panel


def store_rows():
    rows = []
    for i in range(5):
        row = json.loads((ROOT / ("content/Configs/ConfRechargeData/ConfRechargeData%d.json" % (i + 1))).read_text())
        rid = "storeRow%d" % (i + 1)
        children, fields = [], {"type": "Item_Recharge", "Btn_Buy": rid + "Buy"}
        x = 14
        if row["Diamond"] > 0:
            children += [icon(rid + "DiamondIcon", "diamond", rect((0, 0.5), (40, 40), (x, 0), (0, 0.5))),
                         label(rid + "Diamond", rect((0, 0.5), (100, 44), (x + 46, 0), (0, 0.5)), "", 28, INK)]
            fields["Text_Diamond"] = rid + "Diamond"
            x += 150
        if row["Coin"] > 0:
            children += [icon(rid + "CoinIcon", "coin", rect((0, 0.5), (40, 40), (x, 0), (0, 0.5))),
                         label(rid + "Coin", rect((0, 0.5), (100, 44), (x + 46, 0), (0, 0.5)), "", 28, INK)]
            fields["Text_Coin"] = rid + "Coin"
            x += 150
        if row["IsRemoveAD"] == 1:
            children.append(label(rid + "RemoveAD", rect((0, 0.5), (150, 44), (x, 0), (0, 0.5)), "去除广告", 24, BAD, "去除广告"))
        if row["IsAD"] == 1:
            buy = button(rid + "Buy", rect((1, 0.5), (170, 64), (-12, 0), (1, 0.5)), ORANGE, [
                label(rid + "Free", rect((0.5, 1), (160, 32), (0, -2), (0.5, 1)), "每日免费", 20, WHITE, "每日免费", outline=True),
                label(rid + "Allowance", rect((0.5, 0), (160, 28), (0, 4), (0.5, 0)), "0/5", 20, WHITE, outline=True),
            ])
            fields["Text_WathAD"] = rid + "Allowance"
        else:
            buy = button(rid + "Buy", rect((1, 0.5), (170, 64), (-12, 0), (1, 0.5)), GOOD,
                         [label(rid + "Price", stretch((6, 0, 6, 0)), "", 26, WHITE, outline=True)])
            fields["Text_Price"] = rid + "Price"
        rows.append(node(rid, "Item_Recharge", rect((0.5, 1), (600, 92), (0, -92 - 100 * i), (0.5, 1)),
                         [image("#f4efe6", "panel"), fields], children + [buy]))
    return rows


def store_panel():
    panel, fields = card_panel("panelStore", "Panel_Store", "Panel_Store", (640, 620), ORANGE, "商店", store_rows())
    fields["List_Item_Recharge"] = ["storeRow%d" % (i + 1) for i in range(5)]
    return panel


def rate_panel():
    content = [
        label("rateText", rect((0.5, 1), (460, 90), (0, -96), (0.5, 1)), "喜欢这个游戏吗？给我们五星好评吧！", 24, INK,
              "喜欢这个游戏吗？给我们五星好评吧！"),
        icon("rateIcon", "diamond", rect((0.5, 0.5), (52, 52), (-40, -8))),
        label("rateReward", rect((0.5, 0.5), (90, 52), (30, -8)), "+5", 34, BLUE),
        button("rateConfirm", rect((0.5, 0), (220, 64), (0, 22), (0.5, 0)), GOOD,
               [label("rateConfirmText", stretch(), "确定", 26, WHITE, "确定", outline=True)]),
    ]
    panel, fields = card_panel("panelRate", "Panel_Rate", "Panel_Rate", (520, 400), RED, "给我们评分", content)
    fields["Btn_Confirm"] = "rateConfirm"
    return panel


def crop_panel():
    colours = crop_colours()
    tiles = []
    for i in range(CROP_COUNT):
        tid = "cropRow%d" % (i + 1)
        col, line = i % 4, i // 4
        tiles.append(node(tid, "CropCreateItem", rect((0.5, 1), (140, 190), (-225 + 150 * col, -92 - 200 * line), (0.5, 1)), [
            image("#f4efe6", "panel", True), {"type": "Button"},
            {"type": "CropCreateItem", "Text_CostMoney": tid + "Cost", "Text_CostTime": tid + "Time",
             "Img_Crop": tid + "Picture", "Img_Select": tid + "Select", "Btn_Select": tid,
             "Sp_Crop": ["crop_%d_round" % (n + 1) for n in range(CROP_COUNT)]},
        ], [
            node(tid + "Select", "Select", stretch((-4, -4, -4, -4)), [image("#ffdd33", "select_outline")], active=False),
            node(tid + "Picture", "Picture", rect((0.5, 1), (72, 72), (0, -12), (0.5, 1)), [image(colours[i], "crop_round")]),
            icon(tid + "CoinIcon", "coin", rect((0.5, 0), (28, 28), (-36, 58), (0.5, 0))),
            label(tid + "Cost", rect((0.5, 0), (80, 34), (16, 54), (0.5, 0)), "", 24, INK),
            label(tid + "Time", rect((0.5, 0), (120, 30), (0, 16), (0.5, 0)), "", 22, "#6b6b6b"),
        ]))
    confirm = button("cropConfirm", rect((0.5, 0), (220, 64), (0, 18), (0.5, 0)), GOOD,
                     [label("cropConfirmText", stretch(), "种植", 26, WHITE, "种植", outline=True)])
    panel, fields = card_panel("panelCrop", "Panel_Crop", "Panel_Crop", (640, 600), GRASS, "选择作物", tiles + [confirm])
    fields.update({"cropCreateItems": ["cropRow%d" % (i + 1) for i in range(CROP_COUNT)], "Btn_Confrim": "cropConfirm"})
    return panel


def setting_panel():
    def switch(oid, y, key, on):
        colour = GOOD if on else GREY
        # The switch reads without words: the knob sits right on a light track when on, left on
        # a dark one when off.
        track = node(oid + "Track", "Track", rect((1, 0.5), (86, 42), (-16, 0), (1, 0.5)),
                     [image("#ffffffb3" if on else "#00000040", "switch_bar")], [
                         node(oid + "Knob", "Knob", rect((1 if on else 0, 0.5), (34, 34), (-4 if on else 4, 0),
                                                         (1 if on else 0, 0.5)), [image(WHITE, "switch_knob")])])
        return button(oid, rect((0.5, 1), (360, 70), (0, y), (0.5, 1)), colour, [
            label(oid + "Name", rect((0, 0.5), (230, 60), (16, 0), (0, 0.5)), key, 26, WHITE, key, outline=True),
            track,
        ], active=on)
    content = [
        switch("settingMusic", -100, "音乐", True), switch("settingMusicOff", -100, "音乐", False),
        switch("settingEffect", -186, "音效", True), switch("settingEffectOff", -186, "音效", False),
        button("settingLanguage", rect((0.5, 1), (360, 70), (0, -272), (0.5, 1)), BLUE,
               [label("settingLanguageText", stretch((10, 0, 10, 0)), "语言", 26, WHITE, "语言", outline=True)]),
    ]
    panel, fields = card_panel("panelSetting", "Panel_Setting", "Panel_Setting", (480, 380), BLUE, "设置", content)
    fields.update({"Btn_Music": "settingMusic", "Btn_Effect": "settingEffect", "Btn_MusicOff": "settingMusicOff",
                   "Btn_EffectOff": "settingEffectOff", "Btn_Language": "settingLanguage",
                   "Panel_Language": "panelLanguage"})
    return panel


def language_panel():
    rows = []
    for i, key in enumerate(LANGUAGE_KEYS):
        rid = "language%d" % i
        col, line = i % 2, i // 2
        rows.append(node(rid, "Item_Language", rect((0.5, 1), (290, 72), (-150 + 300 * col, -92 - 80 * line), (0.5, 1)), [
            image("#f4efe6", "button", True), {"type": "Button"},
            {"type": "Item_Language", "Btn_Select": rid, "Text_Language": rid + "Name", "List_Colors": [INK, "#2e7d32"]},
        ], [label(rid + "Name", stretch((10, 0, 10, 0)), key, 26, INK, key)]))
    panel, fields = card_panel("panelLanguage", "Panel_Language", "Panel_Language", (640, 600), BLUE, "语言", rows)
    fields.update({"List_Items": ["language%d" % i for i in range(12)], "Panel_Setting": "panelSetting"})
    return panel


def game_ui():
    widgets, notices = hud()
    panels = [employ_panel(), coin_panel(), offline_panel(), store_panel(), rate_panel(), crop_panel(), setting_panel(),
              language_panel()]
    manager = {"type": "UIManager", "Text_Coin": "coinText", "Text_Diamond": "diamondText", "Text_Guide": "guideText",
               "Transf_Guide": "guideBox", "Btn_Setting": "btnSetting", "Btn_Store": "btnStore", "Btn_Coin": "btnCoin",
               "panel_Setting": "panelSetting", "panel_Store": "panelStore", "panel_Coin": "panelCoin",
               "panel_Employ": "panelEmploy", "panel_Rate": "panelRate", "Panel_Notice": "noticeStrip",
               "Panel_Offline": "panelOffline", "panel_Crop": "panelCrop", "Text_CoinGain": "coinGain",
               "Transf_CoinIcon": "coinIcon"}
    return {
        "name": "GameUI",
        "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Canvas", "sortingOrder": 10, "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
            manager,
        ],
        # Notices come last so that they show over an open dialog (a refused purchase says why);
        # they take no taps.
        "children": widgets + panels + [notices, node("updateManager", "UpdateManager", stretch(), [{"type": "UpdateManager"}])],
    }


def compact(document):
    """Puts each short list of numbers, colours or ids on one line."""
    return re.sub(r"\[\n\s*([^\[\]{}]*?)\n\s*\]", lambda m: "[" + re.sub(r",\n\s*", ", ", m.group(1)) + "]", document)


def main():
    produced = compact(json.dumps(game_ui(), ensure_ascii=False, indent=1)) + "\n"
    if "--check" in sys.argv[1:]:
        if OUT.read_text(encoding="utf-8") != produced:
            print("%s is not what %s writes; run it again" % (OUT, Path(__file__).name), file=sys.stderr)
            return 1
        return 0
    OUT.write_text(produced, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
