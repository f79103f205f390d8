"""A new player's first project in a real window, from a fresh data folder:
the welcome answered, Create, the first project's viewer with its name
readable in dark ink on the paper plate (read from the screenshot), a name
typed straight into the naming dialog's field and shown on the plate, the
photo step, and the classic editor. There the player's start is pressed and
dragged by a real pointer: it follows the drag (its state position moves
with it), where it used to stay pinned to the middle. Every press is a
real pointer click where the state says the thing is drawn, with a
screenshot after it. Usage: first_project_road.py TAMBLE OUT_DIR"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road import Road, RoadError, answer_welcome, main_guard  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from png_match import read_png  # noqa: E402

NAME = "Hop Along"


def dark_ink_in(path, rect):
    """Whether the rectangle of the screenshot holds dark text pixels."""
    width, height, pixels = read_png(path)
    x0, y0, w, h = (int(v) for v in rect)
    x1, y1 = x0 + w, y0 + h
    dark = sum(1 for y in range(max(0, y0), min(height, y1), 2) for x in range(max(0, x0), min(width, x1), 2)
               if sum(pixels[y * width + x][:3]) < 200)
    return dark > 40


def player(state):
    """Where to press the player's start: the instance standing under the
    player marker's label (its position is at its feet), pressed halfway
    between the label and the feet, on its picture; or the one standing
    above a label that makes room for the selection's buttons."""
    marker = [b for b in state.get("labels", []) if b.get("text") == "Player"]
    if not marker:
        return None
    x, y, w, h = marker[0]["rect"]
    mx, bottom = x + w / 2, y + h
    below = [i for i in state.get("instances", [])
             if abs(i["screen"][0] - mx) < 40 and 0 < i["screen"][1] - bottom < 120]
    if below:
        feet = min(below, key=lambda i: i["screen"][1] - bottom)
        return feet["name"], (feet["screen"][0], (bottom + feet["screen"][1]) / 2)
    # With no room above the piece its marker stands below it, pointing up:
    # the feet are above the label, the picture just above the feet.
    above = [i for i in state.get("instances", [])
             if abs(i["screen"][0] - mx) < 40 and 0 < y - i["screen"][1] < 160]
    if not above:
        return None
    feet = min(above, key=lambda i: y - i["screen"][1])
    return feet["name"], (feet["screen"][0], feet["screen"][1] - 10)


def run():
    tamble, out_dir = sys.argv[1], sys.argv[2]
    data = tempfile.mkdtemp(prefix="tamble-data-")
    args = ["--data-dir", os.path.join(data, "D"), "--cloud-dir", os.path.join(data, "C")]
    with Road(tamble, out_dir, args, timeout=40.0) as road:
        road.wait_page("MainMenuTab", timeout=60)
        answer_welcome(road)
        road.click("createTabButton", shot="create.png")
        road.wait_page("FirstProjectTab")
        road.click("FirstProjectTab/createButton", shot="first_project.png")
        road.wait_page("ProjectViewerTab")
        plate = road.wait_button("projectNameDisplay")
        road.wait_frames(30)
        road.shot("viewer.png")
        if not dark_ink_in(os.path.join(out_dir, "viewer.png"), plate):
            raise RoadError("the project's name on the viewer's plate is not dark ink")
        road.click("projectNameDisplay", shot="naming.png")
        road.wait_button("Input")
        road.wait_frames(20)
        # Typed without a click into the field: a shown field has the keys.
        road.type_text(NAME, shot="typed.png")
        road.click("Confirm", shot="named.png")
        road.wait_for(lambda s: not s.get("dialogs"), what="the naming dialog to close")
        road.wait_label(lambda t: t == NAME, what=f"the name {NAME!r} on the plate")
        road.wait_frames(20)
        road.shot("viewer_named.png")
        if not dark_ink_in(os.path.join(out_dir, "viewer_named.png"), road.wait_button("projectNameDisplay")):
            raise RoadError("the typed name on the viewer's plate is not dark ink")
        road.click("ProjectViewerTab/createClassicButton", shot="photo_step.png")
        road.wait_page("CreateMapObjectTab")
        road.click("CreateMapObjectTab/TakePhotoButton", shot="photo_taken.png")
        road.wait_page("WorldEditorClassic", timeout=60)
        road.wait_for(lambda s: player(s) is not None, what="the player's start and its marker")
        road.wait_frames(30)
        road.shot("editor.png")
        _, (x, y) = player(road.state())
        road.click_at(x, y, shot="player_pressed.png")
        road.wait_for(lambda s: s.get("editor", {}).get("selection"), what="the player's start selected")
        road.wait_frames(20)
        road.drag((x, y), (x + 150, y - 60), shot="player_dragged.png")
        road.wait_frames(30)
        road.shot("player_moved.png")
        moved = player(road.state())
        if not moved or abs(moved[1][0] - (x + 150)) > 20 or abs(moved[1][1] - (y - 60)) > 20:
            raise RoadError(f"the player's start did not follow the drag from {(x, y)}: {moved}")
        log = road.log_text(os.path.join(data, "D"))
    if "is not available." in log:
        raise RoadError("the log names a service that is not available")
    print(f"first project in a window: named {NAME!r}, the player's start dragged; {road.shots} screenshots in {out_dir}")


main_guard(run)
