"""The finished screens a new player visits first, in a real window from a
fresh data folder: the gear's Credits, then Mail, Goals, Profile, a level
of the Play tab in its viewer, Story and Contest, each reached with real
pointer clicks where the state says the buttons are drawn and looked at in
a screenshot; the game's log must hold no "is not available." line.
Usage: readable_screens_road.py TAMBLE OUT_DIR"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road import Road, RoadError, main_guard  # noqa: E402


def run():
    tamble, out_dir = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="tamble-screens-")
    data = os.path.join(folder, "D")
    with Road(tamble, out_dir, ["--data-dir", data, "--cloud-dir", os.path.join(folder, "C")]) as road:
        road.wait_page("MainMenuTab", timeout=60)
        # A new player is first asked whether to draw a level: not now.
        road.wait_for(lambda s: "BasicConfirmScreen" in s.get("dialogs", []), what="the first-run question")
        road.click("BasicConfirmScreen/Cancel")
        road.wait_for(lambda s: not s.get("dialogs"), what="the question to close")

        road.click("settingsButton", shot="settings.png")
        road.click("creditsButton")
        road.wait_page("CreditTab")
        road.wait_frames(30)
        road.shot("credits.png")
        road.click("CreditTab/closeButton")
        road.wait_page("MainMenuTab")

        stops = [
            ("mailboxButton", "MailboxTab", "mail.png", "MailboxTab/closeButton"),
            ("achievementTabButton", "RegularAchievementTab", "goals.png", "RegularAchievementTab/closeButton"),
            ("playerProfileButton", "PlayerProfileTab", "profile.png", "homeTabButton"),
        ]
        for button, page, shot, back in stops:
            road.click(button)
            road.wait_page(page)
            road.wait_frames(40)
            road.shot(shot)
            road.click(back)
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

        road.click("homeTabButton")
        road.wait_page("MainMenuTab")
        road.click("eventButton")
        road.wait_page("EventTab")
        road.wait_frames(60)
        road.shot("contest.png")

        pages = road.state().get("pages", [])
        for page in ("CreditTab", "MailboxTab", "RegularAchievementTab", "PlayerProfileTab", "LevelViewer",
                     "StoryModeLevelBrowser", "EventTab"):
            if page not in pages:
                raise RoadError(f"{page} never became current: {pages}")
    missing = [line for line in road.log_text(data).splitlines() if "is not available." in line]
    if missing:
        raise RoadError("services left unbuilt: " + " | ".join(missing[:5]))
    print(f"readable screens in a window: {road.shots} screenshots in {out_dir}")


main_guard(run)
