#!/usr/bin/env python3
"""Writes the shipped standard-asset project "Standard", which every loaded
and every new project takes its standard assets from:

  assets/standardassets/standard_json.txt    the project document
  assets/standardassets/standard_binary.txt  its blob collection, gzipped

(the game reads them as "/StandardAssets/Standard_json.txt" and
"/StandardAssets/Standard_binary.txt"; paths under assets/ are lower case).

  assets/textures/standard/*.png             the pictures of its pieces

Its contents: the frame pieces, the standard player and camera of
assets/levels/StandardAssets_json.txt, the standard goal (a trigger that wins
the level when the player touches it, once every collectable is taken when
its "collectableCheck" is on), the behaviours classic maps and advanced
projects' large objects are built with ("Standard_ClassicAutoMap_Behavior",
"Standard_AdvancedMap_Behavior"), and the library of pieces a player builds
with (scripts/standard_pieces.py): ground (the three grass pieces a new
advanced project is given, "Standard_Grass_Left", "_Flat", "_Right", a stone
block and a one-way ledge), creatures, traps, collectibles and decorations,
each with its picture, display name, points cost and behaviour. Every
resource is numbered afresh in storage order. The blob collection is the
source's own (assets/levels/StandardAssets_binary.txt): the added pieces
keep no blob (their pictures are built-in textures), so the source's blob
references stay valid.

Uses only the standard library: python3 scripts/make_standard_assets.py
With --check it writes nothing and fails when the shipped files differ from
what it would write (a test runs it so).
"""
import copy
import gzip
import json
import os
import sys

import generated_files
import standard_pieces
from standard_pieces import PIECES

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "assets", "levels", "StandardAssets_json.txt")
SOURCE_BINARY = os.path.join(ROOT, "assets", "levels", "StandardAssets_binary.txt")
ASSETS = os.path.join(ROOT, "assets")

ALL_TAGS = 0x7FFFFFFF
CONTENT_OBJECT = 1
MAP_OBJECT = 2
TRANSFORMABLE = 32
PLATFORM = 1024
OBJECTIVE = 16384
PHYSICS_MATERIAL_NONE = 2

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


def tamble(name, outline, trigger, picture, size, solid=True, oneway=False):
    points = [{"x": x, "y": y} for x, y in outline]
    layers, geometry = [], []
    if solid:
        layers = [{"type": "TambleEngine.Play.Tamble+PrimitiveLayer", "opaque": True, "geometry": True,
                   "trigger": trigger, "mode": 0}]
        geometry = [{"type": "TambleEngine.DataType.Native.OutlineLayerData", "trigger": trigger, "mode": 0,
                     "outlines": [points]}]
    return {
        "tag": ALL_TAGS,
        "name": name,
        "resourceNumber": 0,
        "layers": layers,
        "labelCount": 0,
        "layerCount": len(layers),
        "continuousCollisionDetection": solid,
        "geometry": {"geometry": geometry, "lineRenderer": False, "oneway": oneway},
        "colorTexture": {"resourcePath": picture, "name": picture.rsplit("/", 1)[-1], "encode": 0, "format": 1,
                         "width": size[0], "height": size[1]},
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


GOAL_OUTLINE = [(-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5)]


def picture_path(name):
    """The built-in texture name of a piece's picture."""
    return "textures/standard/" + name[len("Standard_"):].lower()


def solid_layer(trigger):
    return {"layerData": {"layerIndex": 0, "name": "Body", "opaque": True, "geometry": True, "trigger": trigger,
                          "description": "", "scripts": []}, "key": "0"}


def piece_behavior(name, tag, layers):
    return {"tag": tag, "name": name, "resourceNumber": 0, "layers": layers, "physicsLayer": ALL_TAGS}


def whole_layer(scripts):
    return {"layerData": {"layerIndex": -1, "name": "Whole", "opaque": True, "geometry": True, "trigger": False,
                          "description": "", "scripts": scripts}, "key": "-1"}


def advanced_map_behavior():
    """The behaviour an advanced project's large drawn objects are made with:
    the paper (no ground) and the drawn lines (solid ground)."""
    def layer(index, name, opaque, geometry):
        return {"layerData": {"layerIndex": index, "name": name, "opaque": opaque, "geometry": geometry,
                              "trigger": False, "description": "", "scripts": []}, "key": str(index)}

    return piece_behavior("Standard_AdvancedMap_Behavior", MAP_OBJECT | TRANSFORMABLE | PLATFORM,
                          [layer(-1, "Whole", True, True), layer(0, "Paper", False, False),
                           layer(1, "Lines", True, True)])


def piece_script(piece):
    return {
        "tag": ALL_TAGS,
        "name": piece.name + "_Script",
        "resourceNumber": 0,
        "displayName": piece.display,
        "code": piece.script,
        "variableDict": standard_pieces.variables(piece.script),
        "usesCollisionData": False,
        "collisionFunction": "function OnCollision" in piece.script,
        "onlyPlayerCollision": True,
    }


def add_pieces(tables, pictures):
    """Adds every piece of the library: its sheet, its behaviour (scripted
    pieces a behaviour of their own, ground and decorations a shared one)
    and its blueprint."""
    shared = {}

    def shared_behavior(name, layers):
        if name not in shared:
            tables["Behavior"].append(piece_behavior(name, ALL_TAGS, layers))
            shared[name] = len(tables["Behavior"]) - 1
        return shared[name]

    for piece in PIECES:
        canvas = piece.picture()
        path = picture_path(piece.name)
        pictures[path + ".png"] = canvas.png()
        tables["Tamble"].append(tamble(piece.name + "_Tamble", piece.outline, piece.trigger, path,
                                       (canvas.width, canvas.height), piece.solid, piece.oneway))
        sheet = len(tables["Tamble"]) - 1
        if piece.script:
            tables["Script"].append(piece_script(piece))
            tables["Behavior"].append(piece_behavior(piece.name + "_Behavior", ALL_TAGS, [
                whole_layer([{"index": len(tables["Script"]) - 1}]), solid_layer(piece.trigger)]))
            behavior = len(tables["Behavior"]) - 1
        elif piece.solid:
            behavior = shared_behavior("Standard_Ground_Behavior", [whole_layer([]), solid_layer(False)])
        else:
            behavior = shared_behavior("Standard_Decoration_Behavior", [
                whole_layer([]), {"layerData": {"layerIndex": 0, "name": "Picture", "opaque": True,
                                                "geometry": False, "trigger": False, "description": "",
                                                "scripts": []}, "key": "0"}])
        entry = blueprint(piece.name, piece.tag, [("Tamble", sheet), ("Behavior", behavior)], piece.selection)
        entry["displayName"] = piece.display
        game_object = entry["gameObject"]
        game_object["isStatic"] = piece.body == "static"
        game_object["kinematic"] = piece.body == "kinematic"
        if piece.body == "dynamic":
            # Creatures steer themselves: no friction to fight, no turning over.
            game_object["mass"] = 1.0
            game_object["physicsMaterial"] = PHYSICS_MATERIAL_NONE
            game_object["properties"]["lockRotation"] = True
        game_object["hasCollisionFunction"] = bool(piece.script) and "function OnCollision" in piece.script
        # Placed from the shelf at its size, and scaled within a range around it.
        game_object["scale"] = {"x": piece.scale, "y": piece.scale, "z": 1}
        game_object["scaleMin"] = round(piece.scale / 4, 3)
        game_object["scaleMax"] = piece.scale * 4
        game_object["assetValue"] = float(piece.value)
        tables["Blueprint"].append(entry)


def build():
    """The standard project's document and the pictures of its pieces
    ({path under assets/: PNG bytes})."""
    with open(SOURCE, encoding="utf-8") as source:
        document = json.load(source)
    tables = document["resourceDict"]
    tables.setdefault("Script", [])
    tables.setdefault("Behavior", [])
    pictures = {}

    goal_picture = standard_pieces.Canvas(96, 96)
    standard_pieces.paint_goal(goal_picture, GOAL_OUTLINE)
    pictures[picture_path("Standard_Goal") + ".png"] = goal_picture.png()
    tables["Tamble"].append(tamble("Standard_Goal_Tamble", GOAL_OUTLINE, True, picture_path("Standard_Goal"),
                                   (96, 96)))
    goal_tamble = len(tables["Tamble"]) - 1
    tables["Script"].append(goal_script())
    tables["Behavior"].append(goal_behavior(len(tables["Script"]) - 1))
    goal_behavior_index = len(tables["Behavior"]) - 1
    tables["Behavior"].append(classic_map_behavior())
    tables["Behavior"].append(advanced_map_behavior())
    # The editor selects and moves the player and the goal, but neither is
    # placed again nor deleted; the library's pieces are placed from the shelf.
    for entry in tables["Blueprint"]:
        if entry["name"] == "Standard_PlatformPlayer":
            entry["tag"] |= CONTENT_OBJECT | TRANSFORMABLE | OBJECTIVE
            entry["displayName"] = "Player"
    goal = blueprint("Standard_Goal", CONTENT_OBJECT | TRANSFORMABLE | OBJECTIVE,
                     [("Tamble", goal_tamble), ("Behavior", goal_behavior_index)])
    goal["displayName"] = "Goal"
    tables["Blueprint"].append(goal)
    add_pieces(tables, pictures)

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
    return document, pictures


def source_blobs():
    with open(SOURCE_BINARY, "rb") as source:
        return gzip.decompress(source.read())


def main():
    document, pictures = build()
    files = {
        "standardassets/standard_json.txt": (json.dumps(document, indent=2) + "\n").encode("utf-8"),
        # A fixed time stamp keeps the file the same on every run.
        "standardassets/standard_binary.txt": gzip.compress(source_blobs(), mtime=0),
    }
    files.update(pictures)
    stale = generated_files.sync(ASSETS, files, "--check" in sys.argv[1:])
    if stale:
        print("Out of date (run scripts/make_standard_assets.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
