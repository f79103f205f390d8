"""The main menu's front door in a real window, from a fresh data folder:
the welcome bubbles tapped through, the first-run question answered No,
the tab bar's Play, Home and Create (the first-project page)
and the settings panel opened and closed, each pressed
with a real pointer click where the state says it is drawn, a screenshot
after each press. Usage: front_door_road.py TAMBLE OUT_DIR"""
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road import Road, RoadError, main_guard  # noqa: E402


WELCOME = ["Tutorial/Welcome_Draw", "Tutorial/Welcome_Photo", "Tutorial/Welcome_Play"]
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets", "localization",
                       "English.json")) as english:
    TERMS = json.load(english)
WELCOME_TEXTS = [TERMS[term] for term in WELCOME]


def bubble(state):
    """The speech bubble's text label on screen, if one shows."""
    for label in state.get("labels", []):
        if "TextBubble" in label["path"] and label["name"] == "ContentText":
            return label
    return None


def bubble_done(state, index):
    return (bubble(state) or {}).get("text") == WELCOME_TEXTS[index]


def run():
    tamble, out_dir = sys.argv[1], sys.argv[2]
    data = tempfile.mkdtemp(prefix="tamble-data-")
    with Road(tamble, out_dir, ["--data-dir", os.path.join(data, "D"), "--cloud-dir", os.path.join(data, "C")]) as road:
        road.wait_page("MainMenuTab", timeout=60)
        # A new player is first welcomed in speech bubbles, each tapped on,
        # then asked whether to draw a level; this road says no.
        for index in range(3):
            state = road.wait_for(lambda s: bubble_done(s, index), what=f"welcome bubble {index + 1}")
            road.click_at(*road.centre(bubble(state)["rect"]), shot=f"welcome_{index + 1}.png")
        road.wait_for(lambda s: "BasicConfirmScreen" in s.get("dialogs", []), what="the first-run question")
        road.shot("first_question.png")
        road.click("BasicConfirmScreen/Cancel", shot="home.png")
        road.wait_for(lambda s: not s.get("dialogs"), what="the question to close")
        road.click("playTabButton", shot="play.png")
        road.wait_page("LevelBrowser")
        road.click("homeTabButton", shot="home_again.png")
        road.wait_page("MainMenuTab")
        road.click("createTabButton", shot="create.png")
        # The editor tutorial is not finished: Create offers the first project.
        road.wait_page("FirstProjectTab")
        road.click("settingsButton", shot="settings.png")
        road.click("quitButton", shot="settings_closed.png")
        road.wait_for(lambda s: not road.buttons("quitButton", s), what="the settings panel to close")
        state = road.state()
        pages = state.get("pages", [])
        for page in ("LevelBrowser", "FirstProjectTab"):
            if page not in pages:
                raise RoadError(f"{page} never became current: {pages}")
    print(f"front door in a window: {road.shots} screenshots in {out_dir}")


if __name__ == "__main__":
    main_guard(run)
