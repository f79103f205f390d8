#!/usr/bin/env python3
"""Writes the shipped standard-asset project "Standard", which every loaded
and every new project takes its standard assets from:

  assets/standardassets/standard_json.txt    the project document
  assets/standardassets/standard_binary.txt  its blob collection, gzipped

(the game reads them as "/StandardAssets/Standard_json.txt" and
"/StandardAssets/Standard_binary.txt"; paths under assets/ are lower case).

Its contents: the frame pieces, the standard player and camera of
assets/levels/StandardAssets_json.txt, the standard goal (a trigger that wins
the level when the player touches it, once every collectable is taken when
its "collectableCheck" is on), the behaviour classic maps are built with
("Standard_ClassicAutoMap_Behavior") and the three grass ground pieces a new
advanced project is given ("Standard_Grass_Left", "_Flat", "_Right"). Every
resource is numbered afresh in storage order. The blob collection is the
source's own (assets/levels/StandardAssets_binary.txt): the added pieces
keep no blob, so the source's blob references stay valid.

Uses only the standard library: python3 scripts/make_standard_assets.py
With --check it writes nothing and fails when the shipped files differ from
what it would write (a test runs it so).
"""
import copy
import gzip
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets", "levels", "StandardAssets_json.txt")
SOURCE_BINARY = os.path.join(ROOT, "assets", "levels", "StandardAssets_binary.txt")
TARGET = os.path.join(ROOT, "assets", "standardassets")

ALL_TAGS = 0x7FFFFFFF
CONTENT_OBJECT = 1
MAP_OBJECT = 2
INSTANTIABLE = 4
TRANSFORMABLE = 32
DESTRUCTABLE = 64
PLATFORM = 1024
OBJECTIVE = 16384
PLAYER = 65536
# The editor's shelf groups: a grass piece is offered under "Ground".
SELECTION_PLATFORM = 2

GOAL_SCRIPT = """-- The standard goal: touching it wins the level; with collectableCheck on,
-- only once every collectable is taken.
--EXPOSE.As=boolvariable
collectableCheck = false

function OnCollision()
  if not collectableCheck or Game.collectableCount >= Game.maxCollectableCount then
    Game.GameOver(true)
  end
end
"""


def vector3(x, y):
    return {"x": x, "y": y, "z": 0}


def quad_mesh(outline):
    xs = [p["x"] for p in outline]
    ys = [p["y"] for p in outline]
    left, right, bottom, top = min(xs), max(xs), min(ys), max(ys)
    corners = [(left, bottom), (right, bottom), (right, top), (left, top)]
    uvs = [{"x": u, "y": v} for u, v in ((0, 0), (1, 0), (1, 1), (0, 1))]
    return {
        "positions": [vector3(x, y) for x, y in corners],
        "uvs0": copy.deepcopy(uvs),
        "uvs1": copy.deepcopy(uvs),
        "triangles": [0, 1, 2, 0, 2, 3],
    }


def tamble(name, outline, trigger):
    points = [{"x": x, "y": y} for x, y in outline]
    return {
        "tag": ALL_TAGS,
        "name": name,
        "resourceNumber": 0,
        "layers": [{"type": "TambleEngine.Play.Tamble+PrimitiveLayer", "opaque": True, "geometry": True,
                    "trigger": trigger, "mode": 0}],
        "labelCount": 0,
        "layerCount": 1,
        "continuousCollisionDetection": True,
        "geometry": {
            "geometry": [{"type": "TambleEngine.DataType.Native.OutlineLayerData", "trigger": trigger, "mode": 0,
                          "outlines": [points]}],
            "lineRenderer": False,
            "oneway": False,
        },
        "colorTexture": {"resourcePath": "textures/level_block"},
        "mesh": quad_mesh(points),
    }


def blueprint(name, tag, slots, selection_type=0):
    return {
        "tag": tag,
        "selectionType": selection_type,
        "name": name,
        "resourceNumber": 0,
        "resources": [{"index": index, "id": kind} for kind, index in slots],
        "gameObject": {
            "properties": {"lockRotation": False, "lockX": False, "lockY": False, "immortal": False},
            "kinematic": False,
            "isStatic": True,
            "guid": 0,
            "scriptLayers": [],
            "position": vector3(0, 0),
            "scale": {"x": 1, "y": 1, "z": 1},
        },
        "variableInstanceList": {"variableList": []},
        "sortZIndex": 0,
    }


def goal_script():
    return {
        "tag": ALL_TAGS,
        "name": "Standard_Goal_Script",
        "resourceNumber": 0,
        "code": GOAL_SCRIPT,
        "variableDict": {"boolvariable": [{"name": "collectableCheck", "value": False}]},
        "usesCollisionData": True,
        "collisionFunction": True,
        "onlyPlayerCollision": True,
    }


def goal_behavior(script_index):
    def layer(index, scripts):
        return {"layerData": {"layerIndex": index, "name": "layer", "opaque": True, "geometry": True,
                              "trigger": True, "description": "", "scripts": scripts},
                "key": str(index)}

    return {
        "tag": ALL_TAGS,
        "name": "Standard_Goal_Behavior",
        "resourceNumber": 0,
        "layers": [layer(-1, [{"index": script_index}]), layer(0, [])],
        "physicsLayer": ALL_TAGS,
    }


def classic_map_behavior():
    """The behaviour a classic project's map is built with: the paper (layer
    0, no ground) and the drawn lines (layer 1, solid ground), found in the
    photo without samples. Its tag is the map object's."""
    def layer(index, opaque, geometry):
        return {"layerData": {"layerIndex": index, "name": "layer", "opaque": opaque, "geometry": geometry,
                              "trigger": False, "description": "", "scripts": []},
                "key": str(index)}

    return {
        "tag": MAP_OBJECT | TRANSFORMABLE | PLATFORM,
        "name": "Standard_ClassicAutoMap_Behavior",
        "resourceNumber": 0,
        "layers": [layer(0, False, False), layer(1, True, True)],
        "physicsLayer": ALL_TAGS,
    }


# Unit pieces, scaled up by their instances: a ramp up on the left, a flat
# top, a ramp down on the right (the middle one is mirrored in new projects).
GRASS = [
    ("Standard_Grass_Left", [(-0.5, -0.5), (0.5, -0.5), (0.5, 0.25), (-0.5, 0.0)]),
    ("Standard_Grass_Flat", [(-0.5, -0.5), (0.5, -0.5), (0.5, 0.25), (-0.5, 0.25)]),
    ("Standard_Grass_Right", [(-0.5, -0.5), (0.5, -0.5), (0.5, 0.0), (-0.5, 0.25)]),
]
GOAL_OUTLINE = [(-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5)]


def build():
    with open(SOURCE, encoding="utf-8") as source:
        document = json.load(source)
    tables = document["resourceDict"]
    tables.setdefault("Script", [])
    tables.setdefault("Behavior", [])

    tables["Tamble"].append(tamble("Standard_Goal_Tamble", GOAL_OUTLINE, True))
    goal_tamble = len(tables["Tamble"]) - 1
    tables["Script"].append(goal_script())
    tables["Behavior"].append(goal_behavior(len(tables["Script"]) - 1))
    goal_behavior_index = len(tables["Behavior"]) - 1
    tables["Behavior"].append(classic_map_behavior())
    # The editor selects and moves the player and the goal, but neither is
    # placed again nor deleted; grass pieces are placed from the shelf.
    for entry in tables["Blueprint"]:
        if entry["name"] == "Standard_PlatformPlayer":
            entry["tag"] |= CONTENT_OBJECT | TRANSFORMABLE | OBJECTIVE
    tables["Blueprint"].append(blueprint("Standard_Goal", CONTENT_OBJECT | TRANSFORMABLE | OBJECTIVE,
                                         [("Tamble", goal_tamble), ("Behavior", goal_behavior_index)]))
    for name, outline in GRASS:
        tables["Tamble"].append(tamble(name + "_Tamble", outline, False))
        piece = blueprint(name, CONTENT_OBJECT | TRANSFORMABLE | INSTANTIABLE | DESTRUCTABLE | PLATFORM,
                          [("Tamble", len(tables["Tamble"]) - 1)], SELECTION_PLATFORM)
        # Placed from the shelf at the size the new level's pieces have, and
        # scaled within a range around it.
        piece["gameObject"]["scale"] = {"x": 8, "y": 8, "z": 1}
        piece["gameObject"]["scaleMin"] = 2
        piece["gameObject"]["scaleMax"] = 32
        tables["Blueprint"].append(piece)

    # Storage order: the tables in the order the game files them.
    order = ["Tamble", "Script", "Behavior", "Controller", "Camera", "Blueprint"]
    ordered = {key: tables[key] for key in order if tables.get(key)}
    ordered.update({key: value for key, value in tables.items() if key not in ordered and value})
    number = 0
    for entries in ordered.values():
        for entry in entries:
            entry["resourceNumber"] = number
            number += 1
    document["resourceDict"] = ordered
    document["referenceName"] = "Standard"
    document["resourceNrCounter"] = number
    return document


def source_blobs():
    with open(SOURCE_BINARY, "rb") as source:
        return gzip.decompress(source.read())


def main():
    files = {
        "standard_json.txt": (json.dumps(build(), indent=2) + "\n").encode("utf-8"),
        # A fixed time stamp keeps the file the same on every run.
        "standard_binary.txt": gzip.compress(source_blobs(), mtime=0),
    }
    if "--check" in sys.argv[1:]:
        stale = []
        for name, content in files.items():
            path = os.path.join(TARGET, name)
            if not os.path.isfile(path) or open(path, "rb").read() != content:
                stale.append(name)
        if stale:
            print("Out of date (run scripts/make_standard_assets.py): " + ", ".join(stale))
            return 1
        return 0
    os.makedirs(TARGET, exist_ok=True)
    for name, content in files.items():
        with open(os.path.join(TARGET, name), "wb") as out:
            out.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
