"""A new player's first level in a real window, from a fresh data folder:
the workshop keeper's welcome in speech bubbles, Yes on the first-run
question, the Create tab's first project (a copy of the tutorial project),
its photo step, where the editor tutorial's "Explain" state speaks: each
bubble moves on with a tap where it is drawn, and the flow reaches "Place"
only after the last one. A second start of the same data folder asks
nothing. Every press is a real pointer click; a screenshot follows each.
Usage: editor_tutorial_road.py TAMBLE OUT_DIR"""
import json
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from road import Road, RoadError, main_guard  # noqa: E402

REFERENCE = os.path.join(HERE, "reference", "editor_tutorial_explain.png")
ENGLISH = os.path.join(HERE, "..", "..", "..", "assets", "localization", "English.json")


def terms():
    with open(ENGLISH) as f:
        return json.load(f)


def bubble(state):
    """The speech bubble's text label on screen, if one shows."""
    for label in state.get("labels", []):
        if "TextBubble" in label["path"] and label["name"] == "ContentText":
            return label
    return None


def say(road, text, shot):
    """Waits until the bubble has typed `text` out, takes the screenshot and
    taps the bubble where its text is drawn."""
    state = road.wait_for(lambda s: (bubble(s) or {}).get("text") == text, what=f"the bubble to say {text!r}")
    road.shot(shot)
    x, y = road.centre(bubble(state)["rect"])
    return x, y


def flow(road, name):
    return road.state().get("flows", {}).get(name)


def run():
    tamble, out_dir = sys.argv[1], sys.argv[2]
    english = terms()
    data = tempfile.mkdtemp(prefix="tamble-data-")
    args = ["--data-dir", os.path.join(data, "D"), "--cloud-dir", os.path.join(data, "C")]
    shots = 0
    with Road(tamble, out_dir, args) as road:
        road.wait_page("MainMenuTab", timeout=60)
        welcome = ["Tutorial/Welcome_Draw", "Tutorial/Welcome_Photo", "Tutorial/Welcome_Play"]
        for index, term in enumerate(welcome):
            x, y = say(road, english[term], f"welcome_{index + 1}.png")
            road.click_at(x, y, shot=f"welcome_{index + 1}_tapped.png")
        # The question waits until the last bubble has gone.
        road.wait_for(lambda s: "BasicConfirmScreen" in s.get("dialogs", []) and bubble(s) is None,
                      what="the first-run question alone")
        road.shot("first_question.png")
        road.click("BasicConfirmScreen/Confirm", shot="yes.png")
        road.wait_page("FirstProjectTab")
        road.shot("create.png")
        road.click("FirstProjectTab/createButton", shot="first_project.png")
        road.wait_page("ProjectViewerTab")
        road.click("ProjectViewerTab/createClassicButton", shot="photo_step.png")
        road.wait_page("CreateMapObjectTab")
        explain = ["Dialogue/Editor_YourDrawing", "Dialogue/Editor_PlaceSomething"]
        x, y = say(road, english[explain[0]], "explain.png")
        road.match("explain.png", REFERENCE)
        if flow(road, "EditorTutorial") != "Explain":
            raise RoadError(f"the first bubble shows outside Explain: {flow(road, 'EditorTutorial')}")
        road.click_at(x, y, shot="explain_tapped.png")
        x, y = say(road, english[explain[1]], "explain_2.png")
        if flow(road, "EditorTutorial") != "Explain":
            raise RoadError(f"the flow left Explain before the last bubble: {flow(road, 'EditorTutorial')}")
        road.click_at(x, y, shot="explain_2_tapped.png")
        road.wait_for(lambda s: s.get("flows", {}).get("EditorTutorial") == "Place", what="the flow to reach Place")
        road.wait_button("CreateMapObjectTab/TakePhotoButton")
        road.shot("place.png")
        log = road.log_text(os.path.join(data, "D"))
        shots += road.shots
    if "is not available." in log:
        raise RoadError("the log names a service that is not available")
    # The question was answered: the next start asks nothing.
    with Road(tamble, out_dir, args) as road:
        road.wait_page("MainMenuTab", timeout=60)
        road.wait_frames(200)
        state = road.state()
        if state.get("dialogs") or bubble(state) or state.get("flows", {}).get("HomeWelcome") != "Done":
            raise RoadError(f"the second start asks again: {state.get('dialogs')} {state.get('flows')}")
        road.shot("second_start.png")
        shots += road.shots
    print(f"editor tutorial in a window: the flow reached Place after the last bubble; {shots} screenshots in {out_dir}")


main_guard(run)
