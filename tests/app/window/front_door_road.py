"""The main menu's front door in a real window, from a fresh data folder:
the first-run question answered No, the tab bar's Play, Home and Create
and the settings panel opened and closed, each pressed
with a real pointer click where the state says it is drawn, a screenshot
after each press. Usage: front_door_road.py TAMBLE OUT_DIR"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road import Road, RoadError, main_guard  # noqa: E402


def run():
    tamble, out_dir = sys.argv[1], sys.argv[2]
    data = tempfile.mkdtemp(prefix="tamble-data-")
    with Road(tamble, out_dir, ["--data-dir", os.path.join(data, "D"), "--cloud-dir", os.path.join(data, "C")]) as road:
        road.wait_page("MainMenuTab", timeout=60)
        # A new player is first asked whether to draw a level; this road says no.
        road.wait_for(lambda s: "BasicConfirmScreen" in s.get("dialogs", []), what="the first-run question")
        road.shot("first_question.png")
        road.click("BasicConfirmScreen/Cancel", shot="home.png")
        road.wait_for(lambda s: not s.get("dialogs"), what="the question to close")
        road.click("playTabButton", shot="play.png")
        road.wait_page("LevelBrowser")
        road.click("homeTabButton", shot="home_again.png")
        road.wait_page("MainMenuTab")
        road.click("createTabButton", shot="create.png")
        road.wait_page("ProjectSelection")
        road.click("settingsButton", shot="settings.png")
        road.click("quitButton", shot="settings_closed.png")
        road.wait_for(lambda s: not road.buttons("quitButton", s), what="the settings panel to close")
        state = road.state()
        pages = state.get("pages", [])
        for page in ("LevelBrowser", "ProjectSelection"):
            if page not in pages:
                raise RoadError(f"{page} never became current: {pages}")
    print(f"front door in a window: {road.shots} screenshots in {out_dir}")


main_guard(run)
