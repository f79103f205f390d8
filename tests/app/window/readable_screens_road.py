"""The finished screens a new player visits first, in a real window from a
fresh data folder: the welcome bubbles tapped through and the first-run
question answered No, then the gear's Credits, a level of the Play tab in
its viewer, Story, and Mail, Goals, Profile and Contest beside the home
page (which the introduction's daily levels dim but do not block), each
reached with real pointer clicks where the state says the buttons are
drawn and looked at in a screenshot; the game's log must hold no
"is not available." line. Then the pause menu of a level played alone, at
1280x720 and 900x600, matched with its references.
Usage: readable_screens_road.py TAMBLE OUT_DIR"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road import Road, RoadError, main_guard  # noqa: E402
from front_door_road import bubble, bubble_done  # noqa: E402


ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
REFERENCES = os.path.join(ROOT, "tests", "app", "ui", "reference")


def pause_menu(tamble, out_dir, size):
    """The pause menu opened by a click, its shown buttons centred."""
    folder = tempfile.mkdtemp(prefix="tamble-pause-")
    level = os.path.join(ROOT, "assets", "levels", "FirstSteps")
    args = ["--data-dir", os.path.join(folder, "D"), "--cloud-dir", os.path.join(folder, "C"), "--play", level,
            "--play-page"]
    name = "pause_menu.png" if size == (1280, 720) else f"pause_menu_{size[0]}x{size[1]}.png"
    with Road(tamble, out_dir, args, size=size) as road:
        road.wait_page("PlayManager", timeout=60)
        road.wait_button("Button_PauseMenu", timeout=60)
        road.click("Button_PauseMenu")
        road.wait_button("Button_Resume", timeout=10)
        road.wait_frames(30)
        road.shot(name)
        road.match(name, os.path.join(REFERENCES, name))
        road.click("Button_Resume")
        road.wait_for(lambda s: not road.find_button("Button_Resume", s), what="the pause menu to close")


def run():
    tamble, out_dir = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="tamble-screens-")
    data = os.path.join(folder, "D")
    with Road(tamble, out_dir, ["--data-dir", data, "--cloud-dir", os.path.join(folder, "C")]) as road:
        road.wait_page("MainMenuTab", timeout=60)
        for index in range(3):
            state = road.wait_for(lambda s: bubble_done(s, index), what=f"welcome bubble {index + 1}")
            road.click_at(*road.centre(bubble(state)["rect"]))
        road.wait_for(lambda s: "BasicConfirmScreen" in s.get("dialogs", []), what="the first-run question")
        road.shot("start.png")
        road.click("BasicConfirmScreen/Cancel")
        road.wait_for(lambda s: not s.get("dialogs"), what="the question to close")

        road.click("settingsButton", shot="settings.png")
        road.click("creditsButton")
        road.wait_page("CreditTab")
        road.wait_frames(30)
        road.shot("credits.png")
        road.click("CreditTab/closeButton")
        road.wait_page("MainMenuTab")

        road.click("playTabButton")
        road.wait_page("LevelBrowser")
        road.wait_frames(40)
        road.shot("play.png")
        road.click("Chunk0_LevelInterface3_ShelfContent3")
        road.wait_page("LevelViewer")
        road.wait_frames(40)
        road.shot("level_viewer.png")

        road.click("storyModeTabButton")
        road.wait_page("StoryModeLevelBrowser")
        road.wait_frames(60)
        road.shot("story.png")

        # Mail, Goals, Profile and Contest sit beside the home page, dimmed
        # while the introduction's daily levels are offered but pressable.
        road.click("homeTabButton")
        road.wait_page("MainMenuTab")
        road.wait_frames(40)
        road.shot("home.png")
        stops = [
            ("mailboxButton", "MailboxTab", "mail.png", "MailboxTab/closeButton"),
            ("achievementTabButton", "RegularAchievementTab", "goals.png", "RegularAchievementTab/closeButton"),
            ("playerProfileButton", "PlayerProfileTab", "profile.png", "homeTabButton"),
        ]
        for button, page, shot, back in stops:
            road.wait_button(button)
            road.click(button)
            road.wait_page(page)
            road.wait_frames(40)
            road.shot(shot)
            road.click(back)
            road.wait_page("MainMenuTab")
        road.wait_button("eventButton")
        road.click("eventButton")
        road.wait_page("EventTab")
        road.wait_frames(60)
        road.shot("contest.png")
        reached = ["CreditTab", "LevelViewer", "StoryModeLevelBrowser", "MailboxTab", "RegularAchievementTab",
                   "PlayerProfileTab", "EventTab"]
        pages = road.state().get("pages", [])
        for page in reached:
            if page not in pages:
                raise RoadError(f"{page} never became current: {pages}")
    missing = [line for line in road.log_text(data).splitlines() if "is not available." in line]
    if missing:
        raise RoadError("services left unbuilt: " + " | ".join(missing[:5]))
    for size in ((1280, 720), (900, 600)):
        pause_menu(tamble, out_dir, size)
    print(f"readable screens in a window: {road.shots} screenshots in {out_dir}")


main_guard(run)
