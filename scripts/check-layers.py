#!/usr/bin/env python3
"""Checks the include layering of the source tree and the link lists of its
libraries.

Every folder registered with tamble_library() in CMakeLists.txt is one
library. A file may include headers of its own library, of the platform
libraries its layer may use, and of the game libraries its subsystem needs
(the subsystems' needs, followed through). Tests under tests/<folder>/ follow
the rules of <folder>. Each library's DEPS list must name every library it
includes (directly or through another listed one) and nothing it does not
include.

Usage: check-layers.py [--root DIR]. Prints one line per fault and exits 1
when there is any.
"""
import argparse
import os
import re
import sys

# The game's subsystems by folder, with the subsystems each one needs.
SUBSYSTEM_OF = {
    "foundation": 1,
    "shell": 2,
    "widgets": 3,
    "engine_objects": 4,
    "level": 5,
    "simulation": 6,
    "play_screen": 7,
    "editing": 8,
    "photo": 9,
    "photogeo": 9,
    "editor": 10,
    "online": 12,
    "progression": 13,
    "front_end": 14,
}
NEEDS = {
    1: [],
    2: [1],
    3: [1, 2],
    4: [1, 2],
    5: [1, 4],
    6: [1, 2, 4, 5],
    7: [2, 3, 4, 5, 6],
    8: [1, 2, 4, 5],
    9: [2, 3, 4, 5, 8],
    10: [2, 3, 4, 5, 6, 7, 8, 9],
    11: [9, 10],
    12: [1, 2, 5, 8],
    13: [1, 2, 12],
    14: [2, 3, 12, 13],
    15: [2, 3, 7, 12, 13, 14],
}
# The editor folder holds subsystems 10 and 11, the front end 14 and 15.
FOLDER_SUBSYSTEMS = {"editor": [10, 11], "front_end": [14, 15]}
# The photo-to-geometry pipeline (photogeo/) is the part of subsystem 9 that
# the editing model's drawing resources run: a folder of its own just below
# the editing model, needing what the photo screens need except the editing
# model and the widgets. The photo screens (photo/) stay above it, below the
# editor.
PIPELINE = "photogeo"
PIPELINE_NEEDS = [1, 2, 4, 5]

# Tiers of architecture.md's layer order, lowest first.
TIERS = {1: 1, 2: 1, 3: 1, 4: 2, 5: 2, 6: 2}
PLATFORM_TIER = 0
GAME_TIER = 3

# Platform libraries and the platform libraries below them.
PLATFORM_NEEDS = {
    "platform/engine": [],
    "platform/render": ["platform/engine"],
    "platform/ui": ["platform/engine", "platform/render"],
    "platform/audio": ["platform/engine"],
    "platform/physics": ["platform/engine"],
    "platform/lua": ["platform/engine"],
    "platform/cloud": ["platform/engine"],
    "platform/device": ["platform/engine"],
    "platform/statemachine": ["platform/engine"],
    "platform/math": [],
}

# The cloud's own code: beside the game, on the cloud's platform interfaces;
# no game library may include it.
CLOUD_CODE_NEEDS = {
    "cloud_functions": ["platform/engine", "platform/cloud", "platform/math"],
}

# Folders above every library (they build the program or measure it), and
# the shared test support, which only the engine core may serve.
TOP_FOLDERS = ["app", "bench", "tests/fuzz"]
SHARED_TEST_SUPPORT = "tests/support"

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LIBRARY_CALL = re.compile(r"tamble_library\(\s*(\w+)\s+(\S+)((?:\s+[^)]*)?)\)", re.S)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".inl")


def subsystem_closure(subsystems):
    seen = set()
    todo = list(subsystems)
    while todo:
        s = todo.pop()
        if s in seen:
            continue
        seen.add(s)
        todo.extend(NEEDS[s])
    return seen


def height(folder):
    """Where a folder stands in the layer order: its tier, then its subsystem."""
    if folder.startswith("platform/"):
        return (PLATFORM_TIER, 0)
    if folder in CLOUD_CODE_NEEDS:
        return (PLATFORM_TIER, 1)
    if folder == PIPELINE:
        return (GAME_TIER, 7.5)
    subsystem = min(FOLDER_SUBSYSTEMS.get(folder, [SUBSYSTEM_OF[folder]]))
    return (TIERS.get(subsystem, GAME_TIER), subsystem)


class Tree:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.libraries = {}  # folder -> (name, [deps])
        self.faults = []
        self._read_libraries()

    def _read_libraries(self):
        path = os.path.join(self.root, "CMakeLists.txt")
        with open(path, encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for name, folder, rest in LIBRARY_CALL.findall(text):
            if folder not in SUBSYSTEM_OF and folder not in PLATFORM_NEEDS and folder not in CLOUD_CODE_NEEDS:
                sys.exit(f"{path}: {folder} is in no layer; give it its place in {__file__}")
            words = rest.split()
            deps = words[words.index("DEPS") + 1:] if "DEPS" in words else []
            self.libraries[folder] = (name, deps)
        self.folder_of_target = {"tamble_" + name: folder for folder, (name, _) in self.libraries.items()}

    def library_of(self, relpath):
        """The library folder a path belongs to (the longest match), or None."""
        best = None
        for folder in self.libraries:
            if relpath == folder or relpath.startswith(folder + "/"):
                if best is None or len(folder) > len(best):
                    best = folder
        return best

    def allowed(self, folder):
        """The library folders that files of `folder` may include."""
        if folder in PLATFORM_NEEDS:
            return set(PLATFORM_NEEDS[folder]) | {folder}
        if folder in CLOUD_CODE_NEEDS:
            return set(CLOUD_CODE_NEEDS[folder]) | {folder}
        if folder == PIPELINE:
            subsystems = subsystem_closure(PIPELINE_NEEDS)
        else:
            own = FOLDER_SUBSYSTEMS.get(folder, [SUBSYSTEM_OF[folder]])
            subsystems = subsystem_closure(own)
        allowed = {f for f in self.libraries if f in PLATFORM_NEEDS}
        for other in self.libraries:
            if other in PLATFORM_NEEDS or other in CLOUD_CODE_NEEDS or other == PIPELINE:
                continue
            if set(FOLDER_SUBSYSTEMS.get(other, [SUBSYSTEM_OF[other]])) <= subsystems:
                allowed.add(other)
        # Whatever reaches the editing model reaches the pipeline beneath it.
        if folder != PIPELINE and 8 in subsystems:
            allowed.add(PIPELINE)
        allowed.add(folder)
        return allowed

    def resolve(self, including, target):
        """The repository path an include names, or None when it is not ours."""
        bases = [os.path.dirname(including), ""]
        if including.startswith("tests/"):
            bases.append("tests")
        for base in bases:
            candidate = os.path.normpath(os.path.join(base, target))
            if os.path.isfile(os.path.join(self.root, candidate)):
                return candidate
        return None

    def owner(self, relpath):
        """(rule folder, is test) for a file: the library whose rules it follows."""
        for top in TOP_FOLDERS:
            if relpath.startswith(top + "/"):
                return top, False
        if relpath.startswith(SHARED_TEST_SUPPORT + "/"):
            return SHARED_TEST_SUPPORT, True
        if relpath.startswith("tests/"):
            return self.library_of(relpath[len("tests/"):]), True
        return self.library_of(relpath), False

    def files(self):
        folders = list(self.libraries) + TOP_FOLDERS + ["tests"]
        seen = set()
        for folder in folders:
            for dirpath, _, names in os.walk(os.path.join(self.root, folder)):
                for n in sorted(names):
                    if n.endswith(SOURCE_SUFFIXES):
                        rel = os.path.relpath(os.path.join(dirpath, n), self.root)
                        if rel not in seen:
                            seen.add(rel)
                            yield rel

    def check(self):
        used = {folder: set() for folder in self.libraries}
        for rel in self.files():
            rule, is_test = self.owner(rel)
            if rule is None:
                continue
            with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = self.resolve(rel, match.group(1))
                if target is None:
                    continue
                self.check_include(rel, number, rule, is_test, target, used)
        self.check_links(used)
        return self.faults

    def check_include(self, rel, number, rule, is_test, target, used):
        where = f"{rel}:{number}: includes {target}"
        if target.startswith("tests/"):
            if not is_test and rule not in TOP_FOLDERS:
                self.faults.append(f"{where}, a test file, from code that is not a test")
                return
            target_rule, _ = self.owner(target)
            if target_rule == SHARED_TEST_SUPPORT:
                return
            target_library = target_rule
        else:
            target_library = self.library_of(target)
        if target_library is None or target_library == rule:
            return
        if rule in TOP_FOLDERS:
            return
        if rule == SHARED_TEST_SUPPORT:
            if target_library != "platform/engine":
                self.faults.append(f"{where}: the shared test support may use only platform/engine")
            return
        if target_library not in self.allowed(rule):
            if height(target_library) > height(rule):
                self.faults.append(f"{where}: {target_library} is a higher layer than {rule}")
            else:
                self.faults.append(f"{where}: {target_library} is not among the needs of {rule}")
            return
        if not is_test and not target.startswith("tests/"):
            used[rule].add(target_library)

    def check_links(self, used):
        for folder, (name, deps) in sorted(self.libraries.items()):
            listed = {self.folder_of_target[d] for d in deps if d in self.folder_of_target}
            for library in sorted(used[folder] - listed):
                self.faults.append(f"CMakeLists.txt: tamble_{name} uses {library} but does not name it in its DEPS")
            for dep in deps:
                other = self.folder_of_target.get(dep)
                if other and other not in used[folder]:
                    self.faults.append(f"CMakeLists.txt: tamble_{name} links {dep} but includes nothing of it")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    args = parser.parse_args()
    faults = Tree(args.root).check()
    for fault in faults:
        print(fault)
    if faults:
        print(f"layering: {len(faults)} fault(s)")
        return 1
    print("layering: every include and link follows the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
