#!/usr/bin/env python3
"""Writes the built-in campaign levels from the shipped FirstSteps level.

Each level is FirstSteps moved, with its goal script's threshold and goal
object placed for that level, stored as a project pair of the local project
store under assets/campaignfiles/ (projectdirectory/<name>.json + .binary,
projectmetadirectory/<name>.json + .binary with the thumbnails), and an input
file that wins it headless under tests/app/campaign/. The names are the uuids
of the catalog's "CAMPAIGN_GROUPS" (scripts/make_catalog.py). --check only
reports whether the files are up to date.
"""
import argparse
import copy
import gzip
import json
import os
import sys

import generated_files

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
LEVELS = os.path.join(ASSETS, "levels")
THUMBNAILS = os.path.join(ASSETS, "tutorialfiles", "projectmetadirectory", "editortut.binary")

CODE = ("-- The level is won once the player %s.\nfunction Update()\n  local p = Game.playerData\n"
        "  if p ~= nil and p.xPos > %r and p.yPos > %r then\n    Game.GameOver(true)\n  end\nend\n")


def press(time, key):
    return {"time": time, "press": key}


def release(time, key):
    return {"time": time, "release": key}


def first_steps_input():
    with open(os.path.join(LEVELS, "FirstSteps_input.json")) as f:
        return json.load(f)["events"]


# name: (title, shift of the whole scene, goal object moves, (what, x, y) of the goal check, input events)
def campaign():
    climb = first_steps_input()
    run_and_jump = [press(0, "right"), press(0.75, "jump"), release(1.3, "jump")]
    return {
        "intro_hop": ("First Hop", (0, 0), {4: (8, 0.75)}, ("runs to the goal", 7.5, -0.5),
                      [press(0, "right"), release(1.0, "right")]),
        "intro_gap": ("Mind the Gap", (0, 0), {4: (22, 0.75)}, ("jumps the gap to the far ground", 20, -0.5),
                      run_and_jump + [release(2.0, "right")]),
        "intro_climb": ("Up and Over", (0, 0), {}, ("stands on the platform at the goal", 29.5, 3.5), climb),
        "campaign_meadow": ("Blueberry Mountain", (5, 2), {}, ("stands on the platform at the goal", 29.5, 3.5),
                            climb),
        "campaign_ridge": ("Windy Ridge", (0, 0), {4: (38, 0.75)}, ("reaches the far end of the ridge", 37.5, -0.5),
                           run_and_jump + [release(3.2, "right")]),
        "campaign_summit": ("The Summit", (-4, 1), {}, ("stands on the platform at the goal", 29.5, 3.5), climb),
    }


def level(base, name, shift, moves, goal):
    d = copy.deepcopy(base)
    d["referenceName"] = name
    dx, dy = shift
    instances = d["resourceDict"]["Scene"][0]["instances"]
    for instance in instances:
        position = instance["gameObject"]["position"]
        position["x"] += dx
        position["y"] += dy
    for index, (x, y) in moves.items():
        position = instances[index]["gameObject"]["position"]
        position["x"] = float(x + dx)
        position["y"] = float(y + dy)
    what, x, y = goal
    d["resourceDict"]["Script"][0]["code"] = CODE % (what, float(x + dx), float(y + dy))
    return d


def meta(name, title, thumbnail_length):
    texture = {"mipChain": False, "isReadable": True, "encodedTextureData": {"index": 0, "length": thumbnail_length},
               "name": "", "encode": 2, "format": 1, "width": 8, "height": 8}
    published = copy.deepcopy(texture)
    published["encodedTextureData"]["index"] = thumbnail_length
    # The store takes a record as its own only when its reference name holds the "B" of its base name.
    return {"genre": "0", "referenceName": "B" + name, "name": title, "visible": True, "projectType": 1, "appVersion": "",
            "keyword": 0, "levelDescription": "", "eventID": 1, "thumbnail": texture, "publishThumbnail": published,
            "lastEditedDate": {"year": 2026, "month": 12, "day": 27, "hour": 0, "minute": 0},
            "editorCameraData": {"cameraPos": {"x": 0.0, "y": 0.0, "z": 0.0}, "orthoSize": -3.4028234663852886e+38}}


def outputs():
    with open(os.path.join(LEVELS, "FirstSteps_json.txt")) as f:
        base = json.load(f)
    with open(os.path.join(LEVELS, "FirstSteps_binary.txt"), "rb") as f:
        binary = gzip.decompress(f.read())
    with open(THUMBNAILS, "rb") as f:
        thumbnails = f.read()
    files = {}
    for name, (title, shift, moves, goal, events) in campaign().items():
        project = os.path.join("assets", "campaignfiles", "projectdirectory", name)
        metadata = os.path.join("assets", "campaignfiles", "projectmetadirectory", name)
        files[project + ".json"] = (json.dumps(level(base, name, shift, moves, goal), indent=2) + "\n").encode()
        files[project + ".binary"] = binary
        files[metadata + ".json"] = (json.dumps(meta(name, title, len(thumbnails) // 2), indent=2) + "\n").encode()
        files[metadata + ".binary"] = thumbnails
        files[os.path.join("tests", "app", "campaign", name + "_input.json")] = (
            json.dumps({"events": events}, indent=2) + "\n").encode()
    return files


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    stale = generated_files.sync(ROOT, outputs(), args.check)
    if stale:
        print("out of date (run scripts/make_campaign_levels.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
