"""Play in a real window, from fresh data folders, with real pointer and key
events where the state says things are drawn and a screenshot after each
action:
- --play FirstSteps --play-page: a click on the pause button opens the pause
  menu (the mouse plays when no input script drives the buttons);
- the home page's daily level: its card, the viewer's play button and the
  level screen's Play reach the play page, and walking right wins it;
- the first story level from the story map: after three seconds of holding
  the right arrow key the camera has followed the player, and no dark square
  is left in the middle of the screen (both read from the screenshot).
ROAD_ONLY=pause, daily or story runs one part alone.
Usage: play_and_save_road.py TAMBLE OUT_DIR"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road import Road, RoadError, main_guard  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(HERE, ".."))
from png_match import read_png  # noqa: E402


def check_follow(path):
    """The player (its orange body) stands in the play area below the HUD's
    counters, and the middle of the screen is not the dark square (#282830) an
    empty classic frame leaves there. Read from the picture: a held key's
    wall-clock time moves the camera a little from run to run."""
    width, height, pixels = read_png(path)
    scale_x, scale_y = width / 1280, height / 720

    def at(x, y):
        return pixels[int(y * scale_y) * width + int(x * scale_x)]

    # Below the HUD's counters, beside the orange jump button.
    orange = sum(1 for y in range(240, 700, 2) for x in range(0, 1280, 2)
                 if not (x >= 1070 and y >= 510) and
                 (lambda c: c[0] > 225 and 115 < c[1] < 165 and c[2] < 75)(at(x, y)))
    if orange < 10:
        raise RoadError(f"{path}: the player is not in view")
    dark = sum(1 for y in range(270, 450, 4) for x in range(550, 730, 4)
               if all(abs(c - d) <= 10 for c, d in zip(at(x, y), (0x28, 0x28, 0x30))))
    if dark > 45 * 45 // 2:
        raise RoadError(f"{path}: a dark square fills the middle of the screen")


def folders(name):
    data = tempfile.mkdtemp(prefix=f"tamble-{name}-")
    return ["--data-dir", os.path.join(data, "D"), "--cloud-dir", os.path.join(data, "C")]


def answer_first_question(road, prefix):
    road.wait_page("MainMenuTab", timeout=60)
    road.wait_for(lambda s: "BasicConfirmScreen" in s.get("dialogs", []), what="the first-run question")
    road.wait_button("BasicConfirmScreen/Cancel")
    # The question slides in: pressed once it stands.
    road.wait_frames(30)
    road.click("BasicConfirmScreen/Cancel", shot=f"{prefix}_question_answered.png")
    road.wait_for(lambda s: not s.get("dialogs"), what="the question to close")


def go_on_from_level_screen(road, shot):
    road.click("Continue", shot=shot, timeout=60)
    road.wait_for(lambda s: s.get("page") == "PlayManager" and not road.buttons("Continue", s),
                  timeout=30, what="the level to start")


def pause_road(tamble, out_dir):
    level = os.path.join(ROOT, "assets", "levels", "FirstSteps")
    with Road(tamble, out_dir, [*folders("pause")[:2], "--play", level, "--play-page"]) as road:
        road.wait_page("PlayManager", timeout=60)
        road.wait_button("Button_PauseMenu", timeout=60)
        road.shot("pause_before.png")
        road.click("Button_PauseMenu", shot="pause_clicked.png")
        road.wait_button("Button_Resume", timeout=10)
        road.shot("pause_menu.png")
        road.click("Button_Resume", shot="pause_resumed.png")
        road.wait_for(lambda s: not road.find_button("Button_Resume", s), what="the pause menu to close")


def daily_road(tamble, out_dir):
    with Road(tamble, out_dir, folders("daily")) as road:
        answer_first_question(road, "daily")
        road.shot("daily_home.png")
        road.click("DailyLevelCard", shot="daily_viewer.png")
        road.wait_page("DailyLevelViewer")
        road.click("DailyLevelViewer/playButton", shot="daily_loading.png")
        go_on_from_level_screen(road, "daily_level_screen.png")
        road.wait_button("Button_PauseMenu")
        road.shot("daily_playing.png")
        # First Hop's goal stands on the ground to the right of the start.
        road.hold_key("Right", 2.5, shot="daily_goal.png")
        road.wait_frames(120)
        road.shot("daily_won.png")
        data_dir = road.args[1]
        deadline = time.monotonic() + 30
        while '"end_type":"Victory"' not in road.log_text(data_dir) and time.monotonic() < deadline:
            time.sleep(0.5)
        if '"end_type":"Victory"' not in road.log_text(data_dir):
            raise RoadError("the daily level was not won")
        log = road.log_text(road.args[1])
        if "No shipped level" in log or "Error: Load" in log:
            raise RoadError("the daily level was looked for in the wrong place")


def story_road(tamble, out_dir):
    with Road(tamble, out_dir, folders("story")) as road:
        answer_first_question(road, "story")
        road.click("storyModeTabButton", shot="story_map.png")
        road.wait_page("StoryModeLevelBrowser")
        # The map opens with its avatar walking in: a node pressed then is pressed again once it stands.
        road.wait_frames(150)
        road.shot("story_map_settled.png")
        road.click("LevelNode0", shot="story_node.png", timeout=30)
        try:
            road.wait_page("StoryModeLevelViewer", timeout=30)
        except RoadError:
            # A press while the avatar still walks in only stops it: pressed once more.
            road.click("LevelNode0", shot="story_node_again.png", timeout=30)
            road.wait_page("StoryModeLevelViewer", timeout=60)
        road.click("StoryModeLevelViewer/playButton", shot="story_loading.png")
        go_on_from_level_screen(road, "story_level_screen.png")
        road.wait_button("Button_PauseMenu")
        road.shot("story_start.png")
        # Three seconds to the right, over the first gap with a jump as the level's own input does.
        road._x("keydown", "Right")
        time.sleep(0.75)
        road._x("keydown", "Up")
        time.sleep(0.55)
        road._x("keyup", "Up")
        time.sleep(1.7)
        road.shot("story_play_follow.png")
        road._x("keyup", "Right")
        check_follow(os.path.join(out_dir, "story_play_follow.png"))


def run():
    tamble, out_dir = sys.argv[1], sys.argv[2]
    started = time.monotonic()
    if os.environ.get("ROAD_ONLY") in (None, "pause"):
        pause_road(tamble, out_dir)
    if os.environ.get("ROAD_ONLY") in (None, "daily"):
        daily_road(tamble, out_dir)
    if os.environ.get("ROAD_ONLY") in (None, "story"):
        story_road(tamble, out_dir)
    print(f"play in a window: screenshots in {out_dir}, {time.monotonic() - started:.0f} s")


main_guard(run)
