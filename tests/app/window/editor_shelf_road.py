"""The editor's shelf in a real window, tried as a new player would: from
a fresh data folder Create, New project, a template picture, the editor;
each of the five categories opened by a real click where its button is
drawn (a screenshot after each, matched with
tests/app/ui/reference/editor_shelf_<category>.png), a piece of each placed
into the level by dragging its card with the pointer, the Points display rising by the
pieces' costs; a locked piece's card, pressed, says at which rank it comes. The log must hold no "didn't have a behavior" line and no shelf or
editor service that "is not available.". Usage: editor_shelf_road.py TAMBLE OUT_DIR"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road import Road, RoadError, answer_welcome, bubble, main_guard, tap_bubbles  # noqa: E402

REFERENCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui", "reference")
# Where "Your Shelf" is drawn at 1280x720.
SHELF = (24, 476, 680, 220)
CATEGORIES = ["Ground", "Creatures", "Traps", "Collectibles", "Decorations"]


def points(state):
    return (state.get("editor") or {}).get("project", {}).get("points", 0.0)


def cards(road, state):
    """The piece cards shown on the shelf, left to right."""
    shown = [b for b in state["buttons"] if "_ResourceInterface_ShelfContent" in b["path"] and b["reachable"]]
    return sorted(shown, key=lambda b: b["rect"][0])


def run():
    tamble, out_dir = sys.argv[1], sys.argv[2]
    data = tempfile.mkdtemp(prefix="tamble-data-")
    data_dir = os.path.join(data, "D")
    with Road(tamble, out_dir, ["--data-dir", data_dir, "--cloud-dir", os.path.join(data, "C")]) as road:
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
        road.click("createClassicButton", shot="create_classic.png")
        road.wait_page("CreateMapObjectTab")
        tap_bubbles(road)
        # The tutorial's first project comes with its drawing; otherwise a template is chosen.
        if road.find_button("TemplateOptionButton"):
            road.click("TemplateOptionButton", shot="templates.png")
            road.click("TemplatesButton")
            road.click("Hills_ShelfContent0", shot="template_chosen.png")
            road.wait_page("CreateMapObjectTab")
        road.click("TakePhotoButton")
        road.wait_page("WorldEditorClassic", timeout=60)
        road.wait_frames(30)
        road.shot("editor.png")
        before = points(road.state())
        total = before
        for index, category in enumerate(CATEGORIES):
            road.click(f"{category}_GroupInterface_ShelfContent{index}")
            road.wait_for(lambda s: cards(road, s), what=f"the {category} cards")
            road.wait_frames(30)
            shot = f"editor_shelf_{category.lower()}.png"
            # The shelf alone: the level behind it is the tutorial's drawing, whose view the tutorial moves.
            road.shot(f"editor_{category.lower()}.png")
            road.shot(shot, rect=SHELF)
            road.match(shot, os.path.join(REFERENCES, shot))
            shown = cards(road, road.state())
            if len(shown) < 2:
                raise RoadError(f"{category}: {len(shown)} cards")
            free = [b for b in shown if b["interactable"]]
            locked = [b for b in shown if not b["interactable"]]
            if not free:
                raise RoadError(f"{category}: every card is locked")
            if locked and category == "Creatures":
                # A piece a new player has not earned yet says at which rank it comes.
                road.click_at(*road.centre(locked[0]["rect"]))
                said = road.wait_for(lambda s: "rank" in (bubble(s) or {}).get("text", ""),
                                     what="the locked piece's explanation")
                road.wait_frames(40)
                road.shot("locked_piece.png")
                if "reach rank" not in bubble(road.state())["text"]:
                    raise RoadError(f"the locked piece says {bubble(said)['text']!r}")
                tap_bubbles(road)
            # One piece of the category dragged up out of the row into the level, as a person would.
            road.drag(road.centre(free[0]["rect"]), (640, 300), shot=f"placed_{category.lower()}.png")
            road.wait_for(lambda s: points(s) > total + 0.5, what=f"the points to rise for a {category} piece")
            total = points(road.state())
            road.click("GroupShelf_Your Shelf/BackButton")
            road.wait_button(f"{CATEGORIES[0]}_GroupInterface_ShelfContent0")
        road.shot("placed_all.png")
        if total <= before:
            raise RoadError(f"points did not rise: {before} to {total}")
        # The shelf and the editor's services are the game's own, and the
        # pieces offered as bases carry behaviours.
        for line in road.log_text(data_dir).splitlines():
            unbuilt = "is not available." in line and ("Shelf" in line or "Editor" in line)
            if unbuilt or "didn't have a behavior" in line:
                raise RoadError(f"the log says: {line}")
    print(f"editor shelf in a window: points {before} to {total}, {road.shots} screenshots in {out_dir}")


main_guard(run)
