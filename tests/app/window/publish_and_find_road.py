"""A new player's first publish in a real window, from a fresh data folder
and its own cloud folder, every press a real pointer click or key where
the state says things are drawn and a screenshot after each action:
Create, the first project's editor, Publish, the publish play test won, a
name and description, Publish; "Published!" answered with OK, then Rank
Up, which must close on a click on its Great! (rank_up.png, great.png).
The trial done, Create lists the player's projects and New project makes
one of their own rather than another copy of the trial, its name in ink
on the plate (own_project.png).
The player's log may hold no missing hit area, no unknown creator avatar,
no failed avatar fetch and no unbuilt service.
Usage: publish_and_find_road.py TAMBLE OUT_DIR"""
import json
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road import Road, RoadError, answer_welcome, bubble, main_guard, tap_bubbles  # noqa: E402

REFERENCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference")
# Where the Rank Up pop-up is drawn at 1280x720.
RANK_UP_PANEL = (290, 80, 700, 560)
LEVEL_NAME = "Hop To It"
DESCRIPTION = "Right, then up."
PLAYER_NAME = "Ada Lovebug"
FORBIDDEN = ["Was missing Collision component", "CAMPER_AVATAR", "Failed fetching avatar", "is not available."]


def press_until(road, name, done, what, shot=None, tries=4, timeout=10):
    """Presses a button until done(state) holds: a press that falls in a
    slide-in is only taken once the button stands."""
    for _ in range(tries):
        if done(road.state()):
            return
        if road.find_button(name):
            road.click(name, shot=shot)
        try:
            road.wait_for(done, timeout=timeout, what=what)
            return
        except RoadError:
            continue
    road.wait_for(done, timeout=timeout, what=what)


def run_to_goal(road, won, seconds=45):
    """Runs right over the gap to the goal until won() holds: a second's
    run and a jump, a run with the jump held, and a step back, in turn, so
    that a jump that fell short of a ledge is tried again from elsewhere."""
    deadline = time.time() + seconds
    turn = 0
    while not won() and time.time() < deadline:
        if turn % 3 == 0:
            road.hold_key("Right", 1.0)
            road.key("Up")
        elif turn % 3 == 1:
            road._x("keydown", "Up")
            road.hold_key("Right", 1.5)
            road._x("keyup", "Up")
        else:
            road.hold_key("Left", 0.4)
        turn += 1


def type_into_prompt(road, text, shot):
    road.click("Input")
    road.type_text(text)
    road.click("Confirm", shot=shot)
    road.wait_for(lambda s: not s.get("dialogs"), what="the prompt to close")


def publish_level(road):
    road.click("createTabButton", shot="a_create.png")
    page = road.wait_for(lambda s: s.get("page") in ("ProjectSelection", "FirstProjectTab"),
                         what="the Create page")["page"]
    road.wait_frames(20)
    road.click("addProjectButton" if page == "ProjectSelection" else "FirstProjectTab/createButton",
               shot="a_new_project.png")
    road.wait_page("ProjectViewerTab")
    road.click("createClassicButton", shot="a_create_classic.png")
    road.wait_page("CreateMapObjectTab")
    tap_bubbles(road)
    if road.find_button("TemplateOptionButton"):
        road.click("TemplateOptionButton", shot="a_templates.png")
        road.click("TemplatesButton")
        road.click("Hills_ShelfContent0", shot="a_template_chosen.png")
        road.wait_page("CreateMapObjectTab")
    road.click("TakePhotoButton", shot="a_photo_taken.png")
    road.wait_page("WorldEditorClassic", timeout=60)
    tap_bubbles(road)
    road.shot("a_editor.png")
    press_until(road, "NormalFooter/PublishButton", lambda s: s.get("page") == "ChecklistTab", "the checklist",
                shot="a_publish_pressed.png")
    tap_bubbles(road, 40)
    road.shot("a_checklist.png")
    press_until(road, "ChecklistTab/Publish", lambda s: s.get("page") == "PlayManager", "the publish play test",
                shot="a_checklist_publish.png", timeout=60)
    road.wait_frames(30)
    road.shot("a_play_test.png")
    run_to_goal(road, lambda: road.find_button("Button_Publish"))
    road.shot("a_play_test_won.png")
    road.wait_frames(30)
    press_until(road, "Button_Publish", lambda s: s.get("page") == "PublishProjectTab", "the publish page",
                shot="a_to_publish_page.png", timeout=20)
    tap_bubbles(road, 40)
    road.click("PublishProjectTab/Capture", shot="a_captured.png")
    road.click("PublishProjectTab/Name")
    type_into_prompt(road, LEVEL_NAME, "a_named.png")
    road.click("PublishProjectTab/Description")
    type_into_prompt(road, DESCRIPTION, "a_described.png")
    road.wait_label(lambda t: t == LEVEL_NAME, what="the name on the publish page")
    road.shot("a_publish_page.png")
    road.click("PublishProjectTab/Publish", shot="a_publish.png")
    answered = []
    for index in range(16):
        road.wait_frames(30)
        state = road.state()
        if bubble(state):
            road.wait_frames(40)
            if bubble(road.state()):
                road.click_at(*road.centre(bubble(road.state())["rect"]))
        elif road.find_button("Input"):
            type_into_prompt(road, PLAYER_NAME, "a_player_named.png")
            answered.append("name")
        elif road.find_button("RankUpScreen/Confirm"):
            road.wait_frames(30)
            road.shot("a_rank_up.png")
            # The pop-up alone: the project card behind it shows the time of day.
            road.shot("rank_up.png", rect=RANK_UP_PANEL)
            road.match("rank_up.png", os.path.join(REFERENCE, "rank_up.png"))
            road.click("RankUpScreen/Confirm", shot="a_great.png")
            road.wait_for(lambda s: not road.buttons("RankUpScreen/Confirm", s), timeout=10,
                          what="Rank Up to close on Great!")
            answered.append("rank up")
        elif road.find_button("Confirm"):
            road.click("Confirm", shot="a_published_ok.png")
            answered.append("confirm")
        elif road.find_button("createTabButton") and answered:
            break
    road.shot("a_published.png")
    return answered


def player_a(tamble, out_dir, data_dir, cloud_dir):
    with Road(tamble, out_dir, ["--data-dir", data_dir, "--cloud-dir", cloud_dir], timeout=40.0) as road:
        road.wait_page("MainMenuTab", timeout=60)
        answer_welcome(road)
        road.shot("a_home.png")
        answered = publish_level(road)
        if "rank up" not in answered:
            raise RoadError(f"the first publish showed no Rank Up: {answered}")
        # The trial published, Create offers the player's own projects, not another trial.
        road.click("createTabButton", shot="a_create_again.png")
        road.wait_page("ProjectSelection")
        road.click("addProjectButton", shot="a_own_project.png")
        road.wait_page("ProjectViewerTab")
        road.wait_button("createClassicButton")
        road.wait_frames(20)
        road.wait_label(lambda t: t == "My Project", what="the new project's name")
        road.shot("own_project.png")
        road.match("own_project.png", os.path.join(REFERENCE, "own_project.png"))


def run():
    tamble, out_dir = sys.argv[1], sys.argv[2]
    started = time.monotonic()
    folder = tempfile.mkdtemp(prefix="tamble-publish-")
    a_dir, cloud = (os.path.join(folder, n) for n in ("A", "C"))
    player_a(tamble, out_dir, a_dir, cloud)
    for data_dir in (a_dir,):
        for line in open(os.path.join(data_dir, "log.txt"), errors="replace").read().splitlines():
            if any(word in line for word in FORBIDDEN):
                raise RoadError(f"{data_dir}/log.txt says: {line}")
    print(f"first publish in a window: Rank Up closed on Great!; screenshots in {out_dir}, {time.monotonic() - started:.0f} s")


main_guard(run)
