#!/usr/bin/env python3
"""Writes the shipped item catalog and the item assets it names.

- assets/catalog/<Folder>/<KEY>.json: one catalog record per file.
- assets/items/<Folder>/<Name>.json and .png: the authored item assets
  (class and fields) with their pictures, drawn here in code.
- assets/catalog.zip: the records packed in a fixed order (sorted paths)
  with fixed entry times, so its MD5 changes only with its content.
- assets/events/<id>/<kind>.png: the contests' pictures, drawn here.
- assets/story/levels.json: the shipped levels the story chapters name.

Usage: make_catalog.py [--check]. With --check nothing is written; the exit
status is 1 when a shipped file differs from what this script writes.
"""
import argparse
import io
import json
import math
import os
import struct
import sys
import zipfile
import zlib

import generated_files
import standard_pieces

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
ASSETS = os.path.join(ROOT, "assets")
FIXED_TIME = (2026, 1, 1, 0, 0, 0)
SIZE = 64

# ---- pictures ----------------------------------------------------------


def png(width, height, pixel):
    """PNG bytes of a picture whose pixel(x, y) gives (r, g, b, a), y down."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(c))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def over(base, top):
    alpha = top[3] / 255.0
    rgb = mix(base[:3], top[:3], alpha)
    return (*rgb, max(base[3], top[3]))


def soft(distance):
    """Coverage of an edge at a signed distance (inside negative)."""
    return max(0.0, min(1.0, 0.5 - distance))


def hexcolor(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def avatar_picture(body, background):
    body, background = hexcolor(body), hexcolor(background)

    def pixel(x, y):
        cx, cy = x + 0.5 - 32, y + 0.5 - 32
        out = (*background, 255)
        d = math.hypot(cx, cy + 2) - 22
        out = over(out, (*mix(body, (255, 255, 255), max(0, -cy) / 90), 255 * soft(d)))
        for ex in (-8, 8):
            out = over(out, (255, 255, 255, 255 * soft(math.hypot(cx - ex, cy + 6) - 5)))
            out = over(out, (30, 30, 40, 255 * soft(math.hypot(cx - ex - 1, cy + 5) - 2.4)))
        mouth = abs(math.hypot(cx, cy - 2) - 9) - 1.3
        if cy > 4:
            out = over(out, (60, 30, 30, 255 * soft(mouth)))
        return out

    return pixel


def border_picture(color, width):
    color = hexcolor(color)

    def pixel(x, y):
        cx, cy = x + 0.5 - 32, y + 0.5 - 32
        d = abs(math.hypot(cx, cy) - (30 - width / 2)) - width / 2
        shine = mix(color, (255, 255, 255), max(0.0, -cy / 60))
        return (*shine, 255 * soft(d))

    return pixel


def head_picture(color, hat):
    color, hat = hexcolor(color), hexcolor(hat)

    def pixel(x, y):
        cx, cy = x + 0.5 - 32, y + 0.5 - 34
        out = (0, 0, 0, 0)
        out = over(out, (*color, 255 * soft(math.hypot(cx, cy) - 20)))
        if cy < -8:
            out = over(out, (*hat, 255 * soft(math.hypot(cx, cy + 4) - 21)))
        for ex in (-7, 7):
            out = over(out, (25, 25, 35, 255 * soft(math.hypot(cx - ex, cy) - 3)))
        return out

    return pixel


def torso_picture(color, stripe):
    color, stripe = hexcolor(color), hexcolor(stripe)

    def pixel(x, y):
        cx, cy = x + 0.5 - 32, y + 0.5 - 34
        qx, qy = max(abs(cx) - 14, 0), max(abs(cy) - 16, 0)
        d = math.hypot(qx, qy) - 6
        fill = stripe if int((y + 4) / 8) % 2 == 0 else color
        return (*fill, 255 * soft(d))

    return pixel


def trail_picture(color):
    color = hexcolor(color)

    def pixel(x, y):
        t = x / (SIZE - 1)
        wave = 32 + math.sin(t * math.pi * 2) * 8
        half = 3 + 9 * t
        d = abs(y + 0.5 - wave) - half
        return (*mix((255, 255, 255), color, t), 255 * soft(d) * (0.25 + 0.75 * t))

    return pixel


def theme_picture(sky, ground, night, rain):
    sky, ground = hexcolor(sky), hexcolor(ground)

    def pixel(x, y):
        out = (*mix(sky, (255, 255, 255) if not night else (10, 10, 30), y / 90), 255)
        if night and math.hypot(x - 46, y - 14) < 7:
            out = (245, 240, 200, 255)
        if not night and not rain and math.hypot(x - 48, y - 14) < 8:
            out = (255, 220, 80, 255)
        if rain and (x * 3 + y * 5) % 17 == 0 and y < 44:
            out = (200, 220, 255, 255)
        hill = 46 + math.sin(x / 9.0) * 4
        if y > hill:
            out = (*mix(ground, (0, 0, 0), (y - hill) / 60), 255)
        return out

    return pixel


def box_picture(color, ribbon):
    color, ribbon = hexcolor(color), hexcolor(ribbon)

    def pixel(x, y):
        inside = 12 <= x < 52 and 20 <= y < 56
        lid = 8 <= x < 56 and 14 <= y < 24
        if not (inside or lid):
            return (0, 0, 0, 0)
        if abs(x - 31.5) < 4 or (inside and abs(y - 38) < 3):
            return (*ribbon, 255)
        shade = 0.8 if lid else 1.0
        return (*(c * shade for c in color), 255)

    return pixel


def coin_picture(color, edge):
    color, edge = hexcolor(color), hexcolor(edge)

    def pixel(x, y):
        cx, cy = x + 0.5 - 32, y + 0.5 - 32
        r = math.hypot(cx, cy)
        out = (*edge, 255 * soft(r - 26))
        out = over(out, (*mix(color, (255, 255, 255), max(0, -cy) / 60), 255 * soft(r - 20)))
        return out

    return pixel


def gem_picture(color):
    color = hexcolor(color)

    def pixel(x, y):
        cx, cy = x + 0.5 - 32, y + 0.5 - 30
        d = abs(cx) / 24 + (cy + 6) / 28 if cy > -6 else abs(cx) / 24 + (-cy - 6) / 12
        if d > 1:
            return (0, 0, 0, 0)
        return (*mix(color, (255, 255, 255), 0.5 * (1 - d) * (1 if cx < 0 else 0.3)), 255)

    return pixel


def slot_picture(color):
    color = hexcolor(color)

    def pixel(x, y):
        tab = 10 <= x < 28 and 12 <= y < 20
        body = 10 <= x < 54 and 18 <= y < 52
        if not (tab or body):
            return (0, 0, 0, 0)
        return (*mix(color, (255, 255, 255), 0.25 if tab else 0.0), 255)

    return pixel


def piece_picture(name):
    """The piece's own picture from the standard library, fitted into the
    item's square."""
    piece = next(p for p in standard_pieces.PIECES if p.name == name)
    canvas = piece.picture()
    fit = min((SIZE - 8) / canvas.width, (SIZE - 8) / canvas.height)
    left = (SIZE - canvas.width * fit) / 2
    top = (SIZE - canvas.height * fit) / 2

    def pixel(x, y):
        u, v = int((x - left) / fit), int((y - top) / fit)
        if not (0 <= u < canvas.width and 0 <= v < canvas.height) or x < left or y < top:
            return (0, 0, 0, 0)
        return tuple(c * 255 for c in canvas.pixels[v * canvas.width + u])

    return pixel


def picture_bytes(pixel):
    return png(SIZE, SIZE, pixel)


# ---- the catalog -------------------------------------------------------


def record(key, tags, kind, **members):
    data = {"Key": key, "Tags": tags, "Type": kind}
    data.update(members)
    return data


class Catalog:
    def __init__(self):
        self.records = {}  # "Folder/KEY.json" -> record
        self.assets = {}  # "Folder/Name.json" -> asset data
        self.pictures = {}  # "Folder/Name.png" -> bytes

    def add_record(self, folder, data):
        self.records[f"{folder}/{data['Key']}.json"] = data

    def add_asset(self, path, data, pixel):
        picture = path + ".png"
        data = dict(data)
        data.setdefault("displayTexture", picture)
        self.assets[path + ".json"] = data
        self.pictures[picture] = picture_bytes(pixel)

    def item(self, folder, key, tags, cls, name, pixel, tier=0, sort=0, desc="", visual=False, extra=None,
             kind="INVENTORYITEM", members=None):
        path = f"{folder}/{key.title().replace('_', '')}"
        data = {"class": cls, "itemName": name, "itemTier": tier, "sortingIndex": sort}
        if visual:
            data["visual"] = path + ".png"
        data.update(extra or {})
        self.add_asset(path, data, pixel)
        custom = {"asset": path, "desc": desc}
        self.add_record(folder, record(key, tags, kind, CustomData=custom, **(members or {})))


def buy(catalog, key, currency, price, one_time):
    catalog.add_record("Purchases", record(
        "BUY_" + key, ["Purchase"], "VIRTUALPURCHASE", OneTimePurchase=one_time, CustomData={"featured": False},
        Costs={"Items": [], "Currencies": [{"Amount": price, "Item": {"Key": currency}}]},
        Rewards={"Items": [{"Amount": 1, "Item": {"Key": key}}], "Currencies": []}))


AVATARS = [("FOX", "Fox", "e8833a", "3a6ea5"), ("FROG", "Frog", "5cb85c", "f5e6a8"), ("CAT", "Cat", "9e9e9e", "e57373"),
           ("BEAR", "Bear", "8d6e63", "a5d6a7"), ("OWL", "Owl", "bcaaa4", "5c6bc0"), ("PIG", "Pig", "f48fb1", "80deea"),
           ("DUCK", "Duck", "ffd54f", "4fc3f7"), ("PANDA", "Panda", "fafafa", "66bb6a"),
           ("ROBOT", "Robot", "90a4ae", "ffb74d"), ("GHOST", "Ghost", "eceff1", "7e57c2"),
           ("ALIEN", "Alien", "aed581", "263238"), ("DRAGON", "Dragon", "e53935", "ffca28")]
BORDERS = [("WOOD", "Wooden Frame", "8d6e63", 4), ("SILVER", "Silver Frame", "b0bec5", 5),
           ("GOLDEN", "Golden Frame", "ffc107", 6), ("LEAF", "Leaf Frame", "66bb6a", 5),
           ("FLAME", "Flame Frame", "ff5722", 7), ("STAR", "Star Frame", "7e57c2", 8)]
HEADS = [("ROUND", "Round Head", "ffcc80", "6d4c41"), ("CAP", "Cap", "ffcc80", "1e88e5"),
         ("CROWN", "Crown", "ffcc80", "fdd835"), ("HELMET", "Helmet", "ffcc80", "78909c"),
         ("BEANIE", "Beanie", "ffcc80", "d81b60"), ("WIZARD", "Wizard Hat", "ffcc80", "5e35b1")]
TORSOS = [("PLAIN", "Plain Shirt", "42a5f5", "64b5f6"), ("STRIPED", "Striped Shirt", "ef5350", "fafafa"),
          ("HOODIE", "Hoodie", "66bb6a", "43a047"), ("ARMOR", "Armor", "90a4ae", "cfd8dc"),
          ("SUIT", "Suit", "37474f", "455a64"), ("SUPER", "Super Suit", "8e24aa", "fdd835")]
TRAILS = [("DUST", "Dust", "bcaaa4"), ("SPARKLE", "Sparkle", "ffeb3b"), ("RAINBOW", "Rainbow", "e91e63"),
          ("FIRE", "Fire", "ff5722")]
THEMES = [("NORMAL", "Meadow", 1, "81d4fa", "7cb342", False, False),
          ("RAIN", "Rainy Day", 2, "90a4ae", "558b2f", False, True),
          ("NIGHT", "Starry Night", 3, "1a237e", "33691e", True, False),
          ("DAY", "Sunny Day", 4, "4fc3f7", "9ccc65", False, False)]
# The pieces a new player earns with the ranks: the rank whose reward it is,
# counted from 1 (paid, and so unlocked, on reaching the rank after it). Their
# locks are assets/standardassets/locked_assets.json.
# The grass a new advanced project is given, and the pieces a first level is
# built with, are never among them.
STANDARD_ASSETS = [("HOPPER", "Hopper", "Standard_Creature_Hopper", 2),
                   ("SPRING", "Spring", "Standard_Trap_Spring", 3),
                   ("MOVING_PLATFORM", "Moving Platform", "Standard_Trap_MovingPlatform", 4),
                   ("CHECKPOINT", "Checkpoint", "Standard_Checkpoint", 6)]

REGULAR = [
    (2110, "First Victory", "Beat a level.", 1), (2111, "Adventurer", "Beat 10 levels.", 10),
    (2112, "Explorer", "Beat 50 levels.", 50), (2115, "Fan", "Like a level.", 1),
    (2120, "Star Collector", "Get all stars in a level.", 1), (2121, "Star Hunter", "Get all stars in 10 levels.", 10),
    (2122, "Star Master", "Get all stars in 25 levels.", 25),
    (2211, "Classic Player", "Beat a classic level.", 1), (2212, "Classic Fan", "Beat 5 classic levels.", 5),
    (2213, "Classic Expert", "Beat 20 classic levels.", 20), (2214, "Classic Legend", "Beat 50 classic levels.", 50),
    (2220, "Runner", "Beat 3 levels.", 3), (2221, "Sprinter", "Beat 25 levels.", 25),
    (2222, "Marathon", "Beat 100 levels.", 100), (2223, "Globetrotter", "Beat 250 levels.", 250),
    (2224, "Living Legend", "Beat 500 levels.", 500),
    (2230, "Creator", "Publish a level.", 1), (2231, "Builder", "Publish 3 levels.", 3),
    (2232, "Architect", "Publish 10 levels.", 10), (2233, "Designer", "Publish 25 levels.", 25),
    (2234, "Visionary", "Publish 50 levels.", 50),
]
TUTORIAL = [(2001, "Welcome!", "Finish the first tutorial.", 1), (2002, "Artist", "Draw your first level.", 1),
            (2003, "Photographer", "Take a photo of a drawing.", 1), (2004, "Editor", "Place an object.", 1)]
DAILY = [(2245, "Daily Player", "Play a level today.", 1), (2246, "Daily Winner", "Beat 3 levels today.", 3),
         (2247, "Daily Star", "Get 5 stars today.", 5)]


def achievement(entry, gold, tutorial=False):
    ident, title, desc, goal = entry
    data = {"id": ident, "title": title, "desc": desc, "goal": goal,
            "rewards": [{"id": "GOLD", "amount": gold}]}
    if tutorial:
        data["tutorial"] = True
    return data


def build():
    c = Catalog()
    currencies = [("GOLD", "Gold", "CurrencyRegularFreeItem", coin_picture("ffc107", "ff8f00"), 100, 999999,
                   "Coins to spend in the shop."),
                  ("GEM", "Gems", "CurrencyRegularPremiumItem", gem_picture("26c6da"), 5, 99999, "Rare gems."),
                  ("PROJECT_SLOTS", "Project Slots", "CurrencySpecialItem", slot_picture("ffb74d"), 3, 20,
                   "Room for your projects.")]
    for sort, (key, name, cls, pixel, initial, maximum, desc) in enumerate(currencies):
        c.item("Currencies", key, ["Currency"], cls, name, pixel, sort=sort, desc=desc, visual=True,
               kind="CURRENCY", members={"Initial": initial, "Max": maximum})
    c.add_record("Metadata", record("PROJECT_SLOTS_DATA", ["Config"], "METADATA",
                                    CustomData={"equation": "100*x+200"}))

    sellable = []
    for i, (key, name, body, back) in enumerate(AVATARS):
        c.item("Avatars", "AVATAR_" + key, ["Avatar"], "AvatarItem", name, avatar_picture(body, back),
               tier=i // 3, sort=i, visual=True)
        sellable.append(("AVATAR_" + key, i))
    for i, (key, name, color, width) in enumerate(BORDERS):
        c.item("AvatarBorders", "BORDER_" + key, ["AvatarBorder"], "AvatarBorderItem", name,
               border_picture(color, width), tier=i // 2, sort=i, visual=True)
        sellable.append(("BORDER_" + key, i))
    for part, entries, cls, draw in (("HEAD", HEADS, "SkinPlatformHeadItem", head_picture),
                                     ("TORSO", TORSOS, "SkinPlatformTorsoItem", torso_picture)):
        for i, (key, name, a, b) in enumerate(entries):
            path = f"Skins/{part.title()}{key.title()}"
            c.item("Skins", f"{part}_{key}", ["Skin", part.title()], cls, name, draw(a, b), tier=i // 2, sort=i,
                   extra={"sprites": [path + ".png"]})
            sellable.append((f"{part}_{key}", i))
    for i, (key, name, color) in enumerate(TRAILS):
        c.item("Skins", "TRAIL_" + key, ["Skin", "Trail"], "SkinPlatformTrailItem", name, trail_picture(color),
               tier=i, sort=i, extra={"sprites": [f"Skins/Trail{key.title()}.png"]})
        sellable.append(("TRAIL_" + key, i))
    for i, (key, name, theme, sky, ground, night, rain) in enumerate(THEMES):
        c.item("Themes", "THEME_" + key, ["Theme"], "PlatformerTheme", name,
               theme_picture(sky, ground, night, rain), tier=i, sort=i, extra={"themeType": theme})
        if i:
            sellable.append(("THEME_" + key, i))
    for i, (key, name, color, ribbon) in enumerate([("STARTER", "Starter Pack", "8d6e63", "ffd54f"),
                                                    ("PARTY", "Party Pack", "7e57c2", "f06292")]):
        c.item("Bundles", "BUNDLE_" + key, ["Bundle"], "BundleItem", name, box_picture(color, ribbon), tier=i + 1,
               sort=i)
        sellable.append(("BUNDLE_" + key, 3))
    for i, (key, name, piece, _) in enumerate(STANDARD_ASSETS):
        c.item("StandardAssets", "SA_" + key, ["StandardAsset"], "StandardAssetItem", name, piece_picture(piece),
               sort=i, extra={"assetNameArray": [piece]})

    defaults = {"AVATAR_FOX", "BORDER_WOOD", "HEAD_ROUND", "TORSO_PLAIN", "TRAIL_DUST"}
    for key, rank in sellable:
        if key in defaults:
            continue
        premium = rank >= 4 or key.startswith("BUNDLE_")
        one_time = key.startswith("BUNDLE_") or key.startswith("THEME_")
        buy(c, key, "GEM" if premium else "GOLD", 10 + 5 * rank if premium else 100 + 50 * rank, one_time)
    c.add_record("Metadata", record("DEFAULT_ITEMS", ["Config"], "METADATA",
                                    CustomData={"ItemList": sorted(defaults, key=lambda k: k.split("_")[0])}))

    ranks = []
    for i in range(24):
        rewards = [{"item": "GOLD", "amount": 50 + 25 * i}]
        rewards += [{"item": "SA_" + key, "amount": 1} for key, _, _, rank in STANDARD_ASSETS if rank == i + 1]
        if i % 5 == 4:
            rewards.append({"item": "GEM", "amount": 5})
        ranks.append({"xpToNext": 100 + 50 * i, "rewards": rewards})
    c.add_record("Metadata", record("RANK_INFO", ["Config"], "METADATA", CustomData={"ranks": ranks}))
    c.add_record("Metadata", record("XP_GAIN", ["Config"], "METADATA", CustomData={
        "newLevel": {"XP": 50, "info": "You beat a new level!"},
        "oldLevel": {"XP": 10, "info": "You beat a level again!"},
        "publishedLevel": {"XP": 100, "info": "You published a level!"}}))
    regular = [achievement(a, 50) for a in REGULAR] + [achievement(a, 25, tutorial=True) for a in TUTORIAL]
    c.add_record("Metadata", record("ACHIEVEMENT_LIST", ["Config"], "METADATA", CustomData={
        "Regular": regular, "Daily": [achievement(a, 20) for a in DAILY]}))
    c.add_record("Metadata", record("EVENT_LIST", ["Config"], "METADATA", CustomData={"Events": contests()}))
    c.add_record("Metadata", record("STORYMODE", ["Config"], "METADATA", CustomData={"chapters": story_chapters()}))
    # The built-in campaign: each level's uuid is its reference name in the
    # shipped "CampaignFiles"; the cloud prices the level and group rewards from here.
    c.add_record("Metadata", record("CAMPAIGN_GROUPS", ["Config"], "METADATA", CustomData={"groups": [
        {"type": "INTRODUCTION", "reward": {"id": "BORDER_LEAF", "amount": 1},
         "levels": [{"uuid": "intro_hop", "name": "First Hop", "rewards": [{"id": "GEM", "amount": 2}]},
                    {"uuid": "intro_gap", "name": "Mind the Gap", "rewards": [{"id": "GEM", "amount": 2}]},
                    {"uuid": "intro_climb", "name": "Up and Over", "rewards": [{"id": "HEAD_CAP", "amount": 1}]}]},
        {"type": "FIRSTCAMPAIGN", "reward": {"id": "TRAIL_SPARKLE", "amount": 1},
         "levels": [{"uuid": "campaign_meadow", "name": "Blueberry Mountain", "rewards": [{"id": "GEM", "amount": 3}]},
                    {"uuid": "campaign_ridge", "name": "Windy Ridge", "rewards": [{"id": "GEM", "amount": 3}]},
                    {"uuid": "campaign_summit", "name": "The Summit",
                     "rewards": [{"id": "TORSO_STRIPED", "amount": 1}]}]}]}))
    # The daily set's reward by the number of sets beaten; the last one repeats.
    c.add_record("Metadata", record("DAILY_REWARDS", ["Config"], "METADATA", CustomData={"rewards": [
        {"id": "GOLD", "amount": 100}, {"id": "GOLD", "amount": 150}, {"id": "GEM", "amount": 5},
        {"id": "GOLD", "amount": 200}, {"id": "GEM", "amount": 10}]}))
    return c


# ---- contests and story mode --------------------------------------------
# The contests' pictures are shipped under events/<id>/ and served by the
# embedded cloud at the records' "Graphics" paths ("Events/<id>/<kind>.png").
# The story levels are published by the embedded cloud under its own
# creator from the shipped levels that story/levels.json names.

STORY_CREATOR = "tamble-story"
CONTEST_PICTURES = {"SmallIcon": (64, 64), "Banner": (256, 96), "Background": (256, 144)}


def contest_picture(kind, sky, paper, accent):
    width, height = CONTEST_PICTURES[kind]

    def pixel(x, y):
        u, v = x / (width - 1), y / (height - 1)
        color = mix(sky, paper, v)
        # A hand-drawn hill line across the lower third and a sun or moon.
        hill = 0.7 + 0.08 * math.sin(u * 9.0) + 0.04 * math.sin(u * 23.0)
        if v > hill:
            color = mix(accent, (40, 40, 40), min(1.0, (v - hill) * 3))
        elif abs(v - hill) * height < 1.5:
            color = (40, 40, 40)
        cx, cy, r = width * 0.78, height * 0.3, min(width, height) * 0.16
        d = math.hypot(x - cx, y - cy) - r
        if d < 0:
            color = mix(paper, accent, 0.35)
        elif d < 1.5:
            color = (40, 40, 40)
        return (*color, 255)
    return png(width, height, pixel)


def contest(cid, name, description, opens, until, validate, sky, paper, accent):
    graphics = {kind: f"Events/{cid}/{kind}.png" for kind in CONTEST_PICTURES}
    graphics["GraphicsType"] = "DEFAULT"
    return {"Name": name, "Description": description, "ID": cid,
            "TaskInfoList": ["Draw a level on paper", "Publish it to the contest", "Score the other entries"],
            "Graphics": graphics, "Type": "LEVEL_CREATION",
            "Opens_At": opens, "Open_Until": until, "Validate_Until": validate,
            "RewardTiers": [{"Requirement": {"LevelUploaded": 1}, "Rewards": {"GOLD": 100}},
                            {"Requirement": {"LevelTotalScore": 3.0, "LevelUploaded": 1}, "Rewards": {"GOLD": 250}},
                            {"Requirement": {"LevelTotalScore": 4.5, "LevelUploaded": 1},
                             "Rewards": {"GOLD": 500, "GEM": 20}}],
            "VoteReward": {"GOLD": 5},
            "ScoreCategory1": "Fun", "ScoreCategory2": "Looks", "ScoreCategory3": "Idea",
            "_colors": (sky, paper, accent)}


def contest_list():
    return [
        contest(11, "Paper Castles", "Build a castle worth climbing.", "2026-01-01T00:00:00Z",
                "2096-12-01T00:00:00Z", "2096-12-31T00:00:00Z", (120, 170, 220), (245, 238, 220), (190, 90, 60)),
        contest(10, "Winter Caves", "Dig a cave full of ice.", "2025-01-01T00:00:00Z",
                "2025-01-21T00:00:00Z", "2025-01-28T00:00:00Z", (60, 80, 130), (235, 240, 245), (90, 150, 200)),
    ]


def contests():
    return [{k: v for k, v in c.items() if k != "_colors"} for c in contest_list()]


def contest_files():
    files = {}
    for c in contest_list():
        for kind in CONTEST_PICTURES:
            files[os.path.join("events", str(c["ID"]), kind + ".png")] = contest_picture(kind, *c["_colors"])
    return files


STORY = [("Meadow", ["Meadow Walk", "Meadow Hop", "Meadow Run"]), ("Caves", ["Cave Mouth", "Cave Steps", "Cave Deep"])]


def story_uuid(title):
    return f"levels/{STORY_CREATOR}/{title.replace(' ', '')}.lvl"


def story_chapters():
    chapters = []
    previous = []
    for index, (name, titles) in enumerate(STORY):
        levels = []
        for n, title in enumerate(titles):
            level = {"uuid": story_uuid(title), "rewards": [{"id": "GOLD", "amount": 10 * (index + 1)}]}
            if n > 0:
                level["requirement"] = {"beatenlevels": [story_uuid(titles[n - 1])]}
            levels.append(level)
        chapter = {"chaptername": name, "rewards": [{"id": "GOLD" if index == 0 else "GEM", "amount": 100 if index == 0 else 10}],
                   "levels": levels}
        if previous:
            chapter["requirement"] = {"version": "0.1.0", "beatenlevels": previous}
        chapters.append(chapter)
        previous = [story_uuid(t) for t in titles]
    return chapters


# Meadow Walk is its own level: the first steps' ground and goal, the player
# named so the guide's trigger knows it, and a guide on the way who speaks
# when the player comes near (story/presentation.json). The goal stays where
# a run takes the cloud's shortest believable time to reach it; the other
# story levels are still the first steps.
MEADOW_WALK = "levels/MeadowWalk"
STORY_SOURCES = {"Meadow Walk": MEADOW_WALK}
MEADOW_WALK_GUIDE = (4.0, 1.0)


def meadow_walk_files():
    levels = os.path.join(ASSETS, "levels")
    with open(os.path.join(levels, "FirstSteps_json.txt")) as f:
        level = json.load(f)
    with open(os.path.join(levels, "FirstSteps_binary.txt"), "rb") as f:
        binary = f.read()
    with open(os.path.join(levels, "FirstSteps_input.json")) as f:
        walk = json.load(f)
    level["referenceName"] = "MeadowWalk"
    instances = level["resourceDict"]["Scene"][0]["instances"]
    for instance in instances:
        # The player and the goal by their tags (see engine_objects/TagItemFlags.cpp).
        if instance["tag"] == 65537:
            instance["gameObject"]["name"] = "Player"
        elif instance["tag"] == 524289:
            instance["gameObject"]["name"] = "Goal"
    return {MEADOW_WALK + "_json.txt": json.dumps(level, indent=2).encode() + b"\n",
            MEADOW_WALK + "_binary.txt": binary,
            MEADOW_WALK + "_input.json": json_text(walk).encode()}


def story_presentation():
    x, y = MEADOW_WALK_GUIDE
    return {story_uuid("Meadow Walk"): {
        "speakers": [{
            "name": "Guide", "position": [x, y], "trigger": [3.0, 3.0], "cooldown": 2.0, "triggerOnce": False,
            "lines": [{"text": "Hello! The flag is just ahead.", "style": "Normal", "duration": 4.0},
                      {"text": "Walk on, the meadow is safe.", "style": "Thought", "duration": 3.0}]}],
        "movers": [{
            "name": "Butterfly", "position": [x, y + 2.5], "playOnEnter": "Guide",
            "sequences": [{"position": [x + 3.0, y + 3.5, 0.0], "rotation": [0.0, 0.0, 20.0],
                           "scale": [1.5, 1.5, 1.0], "time": 2.0}]}]}}


def story_files():
    levels = [{"uuid": story_uuid(title), "name": title, "source": STORY_SOURCES.get(title, "levels/FirstSteps")}
              for _, titles in STORY for title in titles]
    files = {os.path.join("story", "levels.json"): json_text({"creator": STORY_CREATOR, "levels": levels}).encode(),
             os.path.join("story", "presentation.json"): json_text(story_presentation()).encode()}
    files.update(meadow_walk_files())
    return files


def json_text(data):
    return json.dumps(data, indent=2, ensure_ascii=False) + "\n"


def pack(records):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for path in sorted(records):
            info = zipfile.ZipInfo(path, FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            info.create_system = 3
            archive.writestr(info, json_text(records[path]).encode("utf-8"))
    return out.getvalue()


def outputs():
    c = build()
    files = {}
    for path, data in c.records.items():
        files[os.path.join("catalog", path)] = json_text(data).encode("utf-8")
    for path, data in c.assets.items():
        files[os.path.join("items", path)] = json_text(data).encode("utf-8")
    for path, data in c.pictures.items():
        files[os.path.join("items", path)] = data
    files["catalog.zip"] = pack(c.records)
    files.update(contest_files())
    files.update(story_files())
    return files


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    files = outputs()
    stale = generated_files.sync(ASSETS, files, args.check)
    for folder in ("catalog", "items", "events", "story"):
        for base, _, names in os.walk(os.path.join(ASSETS, folder)):
            for name in names:
                relative = os.path.relpath(os.path.join(base, name), ASSETS)
                if relative not in files:
                    if args.check:
                        stale.append(relative + " (not written by this script)")
                    else:
                        os.remove(os.path.join(ASSETS, relative))
    for relative in stale:
        print("make_catalog: out of date: assets/" + relative, file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
