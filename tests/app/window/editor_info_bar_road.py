"""The level editor's overlays in a real window, from a fresh data folder:
Create, a new classic project from the gallery picture, two pieces placed
from the shelf (shelf.png, its match left out while the standard pieces
change) so that they overlap, the lower one selected: its info bar
shows (info_bar.png, with the player and goal markers), its To front button
draws it over the other and the state's depths agree (front.png), To back
puts it under again (back.png). Then Publish: the checklist shows the
project's name (checklist.png); the publish play test won, a capture, a
typed name and description, and the publish page shows both
(publish_page.png). Every press is a real pointer click where the state
says the thing is drawn. Usage: editor_info_bar_road.py TAMBLE OUT_DIR"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road import Road, RoadError, main_guard  # noqa: E402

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
        road.wait_for(lambda s: "BasicConfirmScreen" in s.get("dialogs", []), what="the first-run question")
        # Answered once the question stands still, again if the press fell in its slide.
        road.wait_frames(20)
        for _ in range(3):
            road.click("BasicConfirmScreen/Cancel")
            try:
                road.wait_for(lambda s: not s.get("dialogs"), timeout=10, what="the question to close")
                break
            except RoadError:
                continue
        road.wait_for(lambda s: not s.get("dialogs"), what="the question to close")
        road.click("createTabButton", shot="create.png")
        road.wait_page("ProjectSelection")
        road.click("addProjectButton", shot="new_project.png")
        road.wait_page("ProjectViewerTab")
        road.click("createClassicButton", shot="classic.png")
        road.wait_page("CreateMapObjectTab")
        road.click("TemplateOptionButton", shot="pick_drawing.png")
        road.wait_page("TemplateSelectionTab")
        road.click("GalleryButton", shot="gallery.png")
        # The picker lists the pictures folder's pictures as cards.
        picture = {"rect": road.wait_button("Pictures/Picture0")}
        road.click_at(*road.centre(picture["rect"]), shot="picture.png")
        road.wait_page("CreateMapObjectTab")
        road.click("TakePhotoButton", shot="map.png")
        road.wait_page("WorldEditorClassic", timeout=60)
        # The shelf's Ground category.
        ground = road.wait_for(lambda s: [b for b in s.get("buttons", []) if "GroupShelf" in b["path"]
                                          and "Ground" in b["name"] and b["reachable"]], what="the Ground category")
        category = [b for b in ground["buttons"] if "GroupShelf" in b["path"] and "Ground" in b["name"]
                    and b["reachable"]][0]
        road.click_at(*road.centre(category["rect"]))
        state = road.wait_for(lambda s: len(shelf_cards(road, s)) >= 2, what="the shelf's cards")
        road.wait_frames(10)
        road.shot("shelf.png")

        # Two pieces from the shelf; the second one is moved half aside so that both show.
        before = pieces(road.state())
        first_card, second_card = shelf_cards(road, state)[:2]
        road.click_at(*road.centre(first_card["rect"]), shot="first_piece.png")
        first = placed_new(road, before, "the first piece")
        road.wait_frames(10)
        # Up on the paper, out of the player's way to the goal.
        road.drag(tuple(pieces(road.state())[first]["screen"]), (560 * sx, 190 * sy), shot="first_moved.png")
        road.wait_frames(10)
        before = pieces(road.state())
        road.click_at(*road.centre(shelf_cards(road, road.state())[1]["rect"]), shot="second_piece.png")
        second = placed_new(road, before, "the second piece")
        road.wait_frames(10)
        at = pieces(road.state())
        x, y = at[second]["screen"]
        fx, fy = pieces(road.state())[first]["screen"]
        road.drag((x, y), (fx + 34, fy - 20), shot="overlap.png")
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
        # A press on the empty desk lets go of the piece, and the footer's Publish shows again.
        road.click_at(1010 * sx, 160 * sy)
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
        deadline = time.time() + 40
        while not road.find_button("Button_Publish") and time.time() < deadline:
            road.hold_key("Right", 1.0)
            road.key("Up")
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


main_guard(run)
