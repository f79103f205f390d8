#!/usr/bin/env python3
"""The include-layering check on small trees: each case adds one include or
link to a clean tree and expects the check to pass or to name the fault."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")

CMAKE = """
tamble_library(platform_engine platform/engine DEPS tamble::json)
tamble_library(platform_render platform/render DEPS tamble_platform_engine)
tamble_library(foundation foundation DEPS tamble_platform_engine)
tamble_library(shell shell DEPS tamble_foundation tamble_platform_engine)
# A link to a library it includes nothing of would be a fault.
tamble_library(widgets widgets DEPS tamble_shell)
tamble_library(engine_objects engine_objects DEPS tamble_foundation)
tamble_library(level level DEPS tamble_engine_objects)
"""

FILES = {
    "platform/engine/Clock.h": "",
    "platform/render/Mesh.h": '#include "platform/engine/Clock.h"\n',
    "foundation/Debug.h": '#include "platform/engine/Clock.h"\n',
    "foundation/Debug.cpp": '#include "foundation/Debug.h"\n#include "Debug.h"\n#include <vector>\n',
    "shell/Page.h": '#include "foundation/Debug.h"\n#include "platform/engine/Clock.h"\n',
    "widgets/Dialog.h": '#include "shell/Page.h"\n',
    "engine_objects/GameObject.h": '#include "foundation/Debug.h"\n',
    "level/Project.h": '#include "engine_objects/GameObject.h"\n',
    "tests/support/EngineFixture.h": '#include "platform/engine/Clock.h"\n',
    "tests/shell/support/PageFixture.h": '#include "shell/Page.h"\n',
    "tests/shell/PageTest.cpp": '#include "support/PageFixture.h"\n#include "support/EngineFixture.h"\n',
    "tests/level/ProjectTest.cpp": '#include "level/Project.h"\n#include "foundation/Debug.h"\n',
    "app/main.cpp": '#include "level/Project.h"\n#include "widgets/Dialog.h"\n',
}


def run(extra_files=None, cmake=CMAKE):
    with tempfile.TemporaryDirectory() as root:
        files = dict(FILES)
        files.update(extra_files or {})
        files["CMakeLists.txt"] = cmake
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        result = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return result.returncode, result.stdout


class LayeringCheck(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        code, out = run()
        self.assertEqual(code, 0, out)

    def test_faults_are_found_and_named(self):
        cases = [
            ("a test including a higher layer",
             {"tests/shell/PageTest.cpp": '#include "shell/Page.h"\n#include "widgets/Dialog.h"\n'},
             "tests/shell/PageTest.cpp:2: includes widgets/Dialog.h: widgets is a higher layer than shell"),
            ("a library including a higher layer",
             {"foundation/Debug.cpp": '#include "shell/Page.h"\n'},
             "foundation/Debug.cpp:1: includes shell/Page.h: shell is a higher layer than foundation"),
            ("a relative include of a higher layer",
             {"engine_objects/GameObject.h": '#include "../level/Project.h"\n'},
             "level is a higher layer than engine_objects"),
            ("a subsystem it does not need",
             {"engine_objects/GameObject.h": '#include "widgets/Dialog.h"\n'},
             "widgets is not among the needs of engine_objects"),
            ("a platform library above its own",
             {"platform/engine/Clock.h": '#include "platform/render/Mesh.h"\n'},
             "platform/render is not among the needs of platform/engine"),
            ("the shared test support reaching into the game",
             {"tests/support/EngineFixture.h": '#include "foundation/Debug.h"\n'},
             "the shared test support may use only platform/engine"),
            ("game code including a test file",
             {"shell/Page.h": '#include "tests/support/EngineFixture.h"\n'},
             "a test file, from code that is not a test"),
            ("a library using one it does not link",
             {"level/Project.h": '#include "engine_objects/GameObject.h"\n#include "shell/Page.h"\n'},
             "tamble_level uses shell but does not name it in its DEPS"),
        ]
        for what, files, fault in cases:
            with self.subTest(what):
                code, out = run(files)
                self.assertEqual(code, 1, out)
                self.assertIn(fault, out)

    def test_a_link_to_an_unused_library_is_a_fault(self):
        code, out = run(cmake=CMAKE + "tamble_library(editor editor DEPS tamble_foundation)\n",
                        extra_files={"editor/Workspace.cpp": "int workspace;\n"})
        self.assertEqual(code, 1, out)
        self.assertIn("tamble_editor links tamble_foundation but includes nothing of it", out)

    def test_the_cloud_functions_stand_beside_the_game(self):
        cmake = CMAKE + ("tamble_library(platform_cloud platform/cloud DEPS tamble_platform_engine)\n"
                         "tamble_library(cloud_functions cloud_functions DEPS tamble_platform_cloud)\n")
        files = {
            "platform/cloud/TableService.h": '#include "platform/engine/Clock.h"\n',
            "cloud_functions/Registry.cpp": '#include "platform/cloud/TableService.h"\n',
        }
        code, out = run(files, cmake)
        self.assertEqual(code, 0, out)
        cases = [
            ("the game including the cloud's code", {"foundation/Debug.cpp": '#include "cloud_functions/Registry.cpp"\n'},
             "cloud_functions is not among the needs of foundation"),
            ("the cloud's code including the game", {"cloud_functions/Registry.cpp":
                                                     '#include "platform/cloud/TableService.h"\n'
                                                     '#include "foundation/Debug.h"\n'},
             "foundation is a higher layer than cloud_functions"),
        ]
        for what, extra, fault in cases:
            with self.subTest(what):
                code, out = run({**files, **extra}, cmake)
                self.assertEqual(code, 1, out)
                self.assertIn(fault, out)


if __name__ == "__main__":
    unittest.main()
