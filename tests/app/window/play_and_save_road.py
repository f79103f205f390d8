"""Play in a real window, from fresh data folders, with real pointer and key
events where the state says things are drawn and a screenshot after each
action:
- --play FirstSteps --play-page: a click on the pause button opens the pause
  menu (the mouse plays when no input script drives the buttons);
- the home page's daily level: its card, the viewer's play button and the
  level screen's Play reach the play page, walking right wins it, and the
  daily finish screen shows with no refused-score dialog over it;
- the first story level from the story map: after three seconds of holding
  the right arrow key the camera has followed the player, and no dark square
  is left in the middle of the screen (both read from the screenshot, which
  is also matched with tests/app/ui/reference/story_play_follow.png, moved
  by how far the camera rests from where it rested then); a jump onto the
  ledge wins the level, and the finish screen's Menu leads back to the map.
ROAD_ONLY=pause, daily or story runs one part alone.
Usage: play_and_save_road.py TAMBLE OUT_DIR"""
import json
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


# The play page's buttons and counters, which stand still while the level
# moves under them: (x, y, width, height) at 1280x720.
HUD = [(0, 70, 260, 170), (1030, 0, 250, 135), (20, 510, 360, 190), (1070, 510, 190, 190)]
# Around the player, whom the settled camera keeps in the middle of the screen.
PLAYER_BOX = (570, 290, 140, 140)
STORY_REFERENCE = os.path.join(ROOT, "tests", "app", "ui", "reference", "story_play_follow.png")


def inside(x, y, rect):
    rx, ry, rw, rh = rect
    return rx <= x < rx + rw and ry <= y < ry + rh


def ink(pixel):
    return (255, 255, 255) if sum(pixel) < 384 else (0, 0, 0)


def match_followed(path, reference, camera):
    """Compares a screenshot of the level with its reference where the
    camera stood elsewhere: the level is compared shifted by the camera's
    move (read from the state), the buttons and counters where they are.
    The player's run is held by wall-clock time, so the camera rests a few
    pixels from where it rested in the reference; a resampled edge then
    differs, which the allowance for far-off pixels takes in. With
    TAMBLE_UPDATE_REFERENCES=1 the screenshot and its camera become the
    reference."""
    stand = reference[:-4] + "_camera.json"
    if os.environ.get("TAMBLE_UPDATE_REFERENCES") == "1":
        with open(path, "rb") as source, open(reference, "wb") as target:
            target.write(source.read())
        with open(stand, "w") as f:
            json.dump(camera, f)
            f.write("\n")
    with open(stand) as f:
        then = json.load(f)
    width, height, shot = read_png(path)
    ref_width, ref_height, ref = read_png(reference)
    if (width, height) != (ref_width, ref_height) or (width, height) != (1280, 720):
        raise RoadError(f"{path}: {width}x{height} against the reference's {ref_width}x{ref_height}")
    per_unit = height / (2 * camera["size"])
    dx = round((camera["camera"][0] - then["camera"][0]) * per_unit)
    dy = round((then["camera"][1] - camera["camera"][1]) * per_unit)
    # Compared in blocks of 8 x 8 pixels. Under the level only its ink is
    # compared (the ground, the ledge, the goal, and a dark square were one
    # left): the paper's hatching does not move with the camera.
    block = 8
    total = far = count = 0
    for by in range(0, height, block):
        for bx in range(0, width, block):
            corners = [(bx, by), (bx + block - 1, by), (bx, by + block - 1), (bx + block - 1, by + block - 1)]
            if any(inside(x, y, PLAYER_BOX) for x, y in corners):
                continue
            hud = [any(inside(x, y, rect) for rect in HUD) for x, y in corners]
            if any(hud) and not all(hud):
                continue
            ox, oy = (0, 0) if hud[0] else (dx, dy)
            if not (0 <= bx + ox and bx + ox + block <= width and 0 <= by + oy and by + oy + block <= height):
                continue
            if not hud[0] and any(inside(x + ox, y + oy, PLAYER_BOX) for x, y in corners):
                continue
            a, b = [0, 0, 0], [0, 0, 0]
            for y in range(by, by + block, 2):
                for x in range(bx, bx + block, 2):
                    p, q = shot[y * width + x], ref[(y + oy) * width + x + ox]
                    if not hud[0]:
                        p, q = ink(p), ink(q)
                    for i in range(3):
                        a[i] += p[i]
                        b[i] += q[i]
            n = (block // 2) ** 2
            d = [abs(a[i] - b[i]) / n for i in range(3)]
            total += sum(d)
            far += max(d) > 48
            count += 1
    if count < (width // block) * (height // block) // 8:
        raise RoadError(f"{path}: the camera moved {dx}, {dy} pixels from the reference's; too little to compare")
    mean = total / (3 * count)
    if mean > 3 or far > 0.01 * count:
        raise RoadError(f"{path} does not match {reference} moved by {dx}, {dy}: mean {mean:.2f}, "
                        f"{far} of {count} blocks far off")


def camera_at_rest(road):
    """The play camera's place once it has stood still for a few state writes."""
    last, still = None, 0
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        road.wait_frames(6)
        now = road.state().get("play")
        if now and last and now == last:
            still += 1
            if still >= 3:
                return now
        else:
            still = 0
        last = now
    raise RoadError(f"the play camera did not come to rest (last {last})")


def folders(name):
    data = tempfile.mkdtemp(prefix=f"tamble-{name}-")
    return ["--data-dir", os.path.join(data, "D"), "--cloud-dir", os.path.join(data, "C")]


def bubble(state):
    """The speech bubble's text label on screen, if one shows."""
    for label in state.get("labels", []):
        if "TextBubble" in label["path"] and label["name"] == "ContentText":
            return label
    return None


def answer_first_question(road, prefix):
    road.wait_page("MainMenuTab", timeout=60)
    # A fresh data folder first shows the workshop keeper's welcome: each
    # bubble is tapped where its text is drawn once it has typed out.
    with open(os.path.join(ROOT, "assets", "localization", "English.json")) as f:
        english = json.load(f)
    for index, term in enumerate(["Tutorial/Welcome_Draw", "Tutorial/Welcome_Photo", "Tutorial/Welcome_Play"]):
        state = road.wait_for(lambda s: (bubble(s) or {}).get("text") == english[term],
                              what=f"the bubble to say {english[term]!r}")
        x, y = road.centre(bubble(state)["rect"])
        road.click_at(x, y, shot=f"{prefix}_welcome_{index + 1}.png")
    road.wait_for(lambda s: "BasicConfirmScreen" in s.get("dialogs", []) and bubble(s) is None,
                  what="the first-run question")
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
        # The daily finish screen, with no refused-score dialog over it: a
        # shipped level keeps no board in the cloud.
        road.wait_frames(180)
        road.shot("daily_finish.png")
        log = road.log_text(data_dir)
        if "Failed setting player score." in log:
            raise RoadError("a refused score covered the daily finish screen")
        if "wasn't a daily level" in log:
            raise RoadError("the daily level finished on the standard finish screen")


def won(road):
    return '"end_type":"Victory"' in road.log_text(road.args[1])


def win_first_story_level(road, out_dir):
    """From where the player stands after the run: a step back, a jump to
    the right onto the ledge and a walk right to the goal on it, tried again
    until the level is won (a key held by wall-clock time lands a little
    differently each run)."""
    for attempt in range(6):
        road.hold_key("Left", 0.2)
        road._x("keydown", "Right")
        road._x("keydown", "Up")
        time.sleep(0.5)
        road._x("keyup", "Up")
        time.sleep(0.6)
        road._x("keyup", "Right")
        road.wait_frames(20)
        road.shot(f"story_jump_{attempt + 1}.png")
        if won(road):
            break
        road.hold_key("Right", 0.4)
        road.wait_frames(20)
        if won(road):
            break
    deadline = time.monotonic() + 20
    while not won(road) and time.monotonic() < deadline:
        time.sleep(0.5)
    if not won(road):
        raise RoadError("the first story level was not won")
    road.wait_button("Button_Quit", timeout=60)
    # The finish card slides in: looked at once it stands still.
    road.wait_frames(60)
    road.shot("story_won.png")
    road.click("Button_Quit", shot="story_quit.png")
    road.wait_page("StoryModeLevelBrowser", timeout=60)
    road.wait_frames(60)
    road.shot("story_map_after.png")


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
        road._x("keyup", "Right")
        # Once the player stands and the camera has caught up with them.
        camera = camera_at_rest(road)
        follow = road.shot("story_play_follow.png")
        check_follow(follow)
        match_followed(follow, STORY_REFERENCE, camera)
        win_first_story_level(road, out_dir)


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
