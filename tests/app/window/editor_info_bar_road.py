"""The level editor's overlays in a real window, as a new player meets
them from a fresh data folder: the welcome answered No, Create's first
project and its photo step, the editor; two pieces placed from the shelf
(shelf.png, each card with its picture, name and points) so that they
overlap, the lower one selected: its info bar shows (info_bar.png, with the
player and goal markers clear of it), its To front button draws it over the
other and the state's depths agree (front.png), To back puts it under again
(back.png). Then Publish: the checklist shows the project's name
(checklist.png); the publish play test won, a capture, a typed name and
description, and the publish page shows both (publish_page.png). Every
press is a real pointer click where the state says the thing is drawn.
Usage: editor_info_bar_road.py TAMBLE OUT_DIR [WIDTHxHEIGHT]"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road import Road, RoadError, answer_welcome, main_guard, tap_bubbles  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "..", "ui")
REFERENCE = os.path.join(HERE, "reference")
NAME = "Hop Along"
DESCRIPTION = "Run right and jump to the box."


def pieces(state):
    return {i["name"]: i for i in state.get("instances", [])}


def shelf_cards(road, state):
    """The shelf's cards, left to right."""
    cards = [b for b in state.get("buttons", []) if "GroupShelf" in b["path"]
             and b["name"].startswith("Standard_") and b["interactable"] and b["reachable"]]
    return sorted(cards, key=lambda b: b["rect"][0])


def placed_new(road, before, what):
    state = road.wait_for(lambda s: len(pieces(s)) > len(before), what=what)
    return [name for name in pieces(state) if name not in before][0]


def open_ground(road):
    """Opens the shelf's Ground category; the state once its cards show."""
    def ground(state):
        return [b for b in state.get("buttons", []) if "GroupShelf" in b["path"] and "Ground" in b["name"]
                and b["reachable"]]
    category = ground(road.wait_for(lambda s: ground(s), what="the Ground category"))[0]
    road.click_at(*road.centre(category["rect"]))
    road.wait_for(lambda s: len(shelf_cards(road, s)) >= 2, what="the shelf's cards")
    road.wait_frames(10)
    return road.state()


def place(road, state, index, at, what):
    """The shelf's card `index` pressed, its piece dragged to `at`; the piece's name."""
    before = pieces(road.state())
    road.click_at(*road.centre(shelf_cards(road, state)[index]["rect"]), shot=f"{what}_piece.png")
    made = placed_new(road, before, f"the {what} piece")
    road.wait_frames(10)
    road.drag(tuple(pieces(road.state())[made]["screen"]), at, shot=f"{what}_moved.png")
    road.wait_for(lambda s: abs(pieces(s)[made]["screen"][0] - at[0]) < 8, what=f"the {what} piece to move")
    if len(pieces(road.state())) != len(before) + 1:
        raise RoadError(f"the {what} card made {len(pieces(road.state())) - len(before)} pieces")
    return made


def run():
    tamble, out_dir = sys.argv[1], sys.argv[2]
    # A third argument WIDTHxHEIGHT walks the road in that window; its
    # pictures are then looked at, not matched.
    size = tuple(int(v) for v in sys.argv[3].split("x")) if len(sys.argv) > 3 else (1280, 720)
    sx, sy = size[0] / 1280, size[1] / 720
    data = tempfile.mkdtemp(prefix="tamble-data-")
    args = ["--data-dir", os.path.join(data, "D"), "--cloud-dir", os.path.join(data, "C"), "--pictures", PICTURES]
    with Road(tamble, out_dir, args, size=size, timeout=40.0) as road:
        match = road.match if size == (1280, 720) else (lambda *_: None)
        road.wait_page("MainMenuTab", timeout=60)
        answer_welcome(road)
        road.click("createTabButton", shot="create.png")
        # A new player's Create offers the first project, with the editor's tutorial.
        page = road.wait_for(lambda s: s.get("page") in ("ProjectSelection", "FirstProjectTab"),
                             what="the Create page")["page"]
        road.wait_frames(20)
        road.click("addProjectButton" if page == "ProjectSelection" else "FirstProjectTab/createButton",
                   shot="new_project.png")
        road.wait_page("ProjectViewerTab")
        road.click("createClassicButton", shot="classic.png")
        road.wait_page("CreateMapObjectTab")
        tap_bubbles(road)
        if road.find_button("TemplateOptionButton"):
            road.click("TemplateOptionButton", shot="pick_drawing.png")
            road.wait_page("TemplateSelectionTab")
            road.click("GalleryButton", shot="gallery.png")
            # The picker lists the pictures folder's pictures as cards.
            picture = {"rect": road.wait_button("Pictures/Picture0")}
            road.click_at(*road.centre(picture["rect"]), shot="picture.png")
            road.wait_page("CreateMapObjectTab")
        road.click("TakePhotoButton", shot="map.png")
        road.wait_page("WorldEditorClassic", timeout=60)
        tap_bubbles(road)
        road.shot("editor.png")
        state = open_ground(road)
        road.shot("shelf.png")
        match("shelf.png", os.path.join(REFERENCE, "editor_shelf.png"))

        # Two pieces from the shelf, each placed by a press on its card and
        # dragged up onto the paper, out of the player's way to the goal; the
        # second half over the first, so that both show.
        first = place(road, state, 0, (560 * sx, 190 * sy), "first")
        fx, fy = pieces(road.state())[first]["screen"]
        # The shelf opened afresh for the second card.
        road.click("GroupShelf_Your Shelf/BackButton")
        state = open_ground(road)
        second = place(road, state, 1, (fx + 34 * sx, fy - 20 * sy), "second")
        road.wait_frames(10)
        at = pieces(road.state())
        lower, upper = sorted([first, second], key=lambda n: at[n]["depth"], reverse=True)
        nearer_is_smaller = True
        if at[lower]["depth"] < at[upper]["depth"]:
            lower, upper = upper, lower
            nearer_is_smaller = False

        def in_front(state, name, other):
            d = pieces(state)
            return d[name]["depth"] < d[other]["depth"] if nearer_is_smaller else d[name]["depth"] > d[other]["depth"]

        # The lower piece, pressed where the upper one does not cover it.
        lx, ly = at[lower]["screen"]
        ux, uy = at[upper]["screen"]
        road.click_at(lx - (ux - lx) * 0.6, ly - (uy - ly) * 0.6)
        road.wait_for(lambda s: s.get("editor", {}).get("selection") == lower, what="the lower piece selected")
        road.wait_button("PlaceFrontButton")
        road.wait_frames(10)
        road.shot("info_bar.png")
        match("info_bar.png", os.path.join(REFERENCE, "editor_info_bar.png"))
        if in_front(road.state(), lower, upper):
            raise RoadError("the lower piece was already in front")

        road.click("PlaceFrontButton")
        road.wait_for(lambda s: in_front(s, lower, upper), what="the piece to come to the front")
        road.wait_frames(10)
        road.shot("front.png")
        road.click("PlaceBackButton")
        road.wait_for(lambda s: in_front(s, upper, lower), what="the piece to go to the back")
        road.wait_frames(10)
        road.shot("back.png")

        # Publish: the checklist names the project.
        # A press on the empty desk above the toolbar lets go of the piece, and the footer's Publish shows again.
        road.click_at(size[0] - 80, 150 * sy)
        road.wait_for(lambda s: not s.get("editor", {}).get("selection"), what="the selection to end")
        road.click("NormalFooter/PublishButton", shot="publish_pressed.png")
        road.wait_page("ChecklistTab")
        name = road.state().get("editor", {}).get("project", {}).get("name")
        road.wait_label(lambda t: t == name, what=f"the project's name {name!r} on the checklist")
        road.wait_frames(5)
        road.shot("checklist.png")
        match("checklist.png", os.path.join(REFERENCE, "editor_checklist.png"))

        # The publish play test: right and jump held until the level is won.
        road.click("ChecklistTab/Publish")
        road.wait_page("PlayManager", timeout=60)
        road.wait_frames(30)
        road.shot("play.png")
        # Right held down, with a jump every few steps, until the finish card shows.
        deadline = time.time() + 40
        road._x("keydown", "Right")
        try:
            while not road.find_button("Button_Publish") and time.time() < deadline:
                road.hold_key("Up", 0.25)
        finally:
            road._x("keyup", "Right")
        road.shot("won.png")
        # The finish card slides in: pressed once it stands still, again if the press fell in its slide.
        road.wait_frames(30)
        for _ in range(3):
            if road.state().get("page") == "PublishProjectTab" or not road.find_button("Button_Publish"):
                break
            road.click("Button_Publish", shot="to_publish_page.png")
            try:
                road.wait_page("PublishProjectTab", timeout=10)
            except RoadError:
                continue
        road.wait_page("PublishProjectTab", timeout=60)
        road.click("PublishProjectTab/Capture", shot="captured.png")
        road.click("PublishProjectTab/Name")
        road.click("Input")
        road.type_text(NAME)
        road.click("Confirm", shot="named.png")
        road.wait_for(lambda s: not s.get("dialogs"), what="the name prompt to close")
        road.click("PublishProjectTab/Description")
        road.click("Input")
        road.type_text(DESCRIPTION)
        road.click("Confirm")
        road.wait_for(lambda s: not s.get("dialogs"), what="the description prompt to close")
        road.wait_label(lambda t: t == NAME, what="the name on the publish page")
        road.wait_label(lambda t: t == DESCRIPTION, what="the description on the publish page")
        road.wait_frames(5)
        road.shot("publish_page.png")
        match("publish_page.png", os.path.join(REFERENCE, "editor_publish_page.png"))
    print(f"editor info bar in a window: {road.shots} screenshots in {out_dir}")


if __name__ == "__main__":
    main_guard(run)
