"""The editor's shelf in a real window, tried as a new player would: from
a fresh data folder Create, New project, a template picture, the editor;
each of the five categories opened by a real click where its button is
drawn (a screenshot after each, matched with
tests/app/ui/reference/editor_shelf_<category>.png), a piece of each placed
into the level by a click on its card, the Points display rising by the
pieces' costs. The log must hold no "didn't have a behavior" line and no shelf or
editor service that "is not available.". Usage: editor_shelf_road.py TAMBLE OUT_DIR"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road import Road, RoadError, main_guard  # noqa: E402

REFERENCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui", "reference")
CATEGORIES = ["Ground", "Creatures", "Traps", "Collectibles", "Decorations"]


def points(state):
    return (state.get("editor") or {}).get("project", {}).get("points", 0.0)


def cards(road, state):
    """The piece cards shown on the shelf, left to right."""
    shown = [b for b in state["buttons"] if "_ResourceInterface_ShelfContent" in b["path"] and b["reachable"]]
    return sorted(shown, key=lambda b: b["rect"][0])


def answer_first_question(road):
    road.wait_for(lambda s: "BasicConfirmScreen" in s.get("dialogs", []), what="the first-run question")
    for _ in range(5):
        road.wait_frames(20)
        road.click("BasicConfirmScreen/Cancel")
        try:
            road.wait_for(lambda s: not s.get("dialogs"), timeout=5, what="the question to close")
            return
        except RoadError:
            continue
    raise RoadError("the first-run question did not close")


def run():
    tamble, out_dir = sys.argv[1], sys.argv[2]
    data = tempfile.mkdtemp(prefix="tamble-data-")
    data_dir = os.path.join(data, "D")
    with Road(tamble, out_dir, ["--data-dir", data_dir, "--cloud-dir", os.path.join(data, "C")]) as road:
        road.wait_page("MainMenuTab", timeout=60)
        answer_first_question(road)
        road.click("createTabButton", shot="create.png")
        road.wait_page("ProjectSelection")
        road.wait_frames(20)
        road.click("addProjectButton", shot="new_project.png")
        road.wait_page("ProjectViewerTab")
        road.click("createClassicButton", shot="create_classic.png")
        road.wait_page("CreateMapObjectTab")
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
            road.shot(shot)
            road.match(shot, os.path.join(REFERENCES, shot))
            shown = cards(road, road.state())
            if len(shown) < 2:
                raise RoadError(f"{category}: {len(shown)} cards")
            # One piece of the category placed by a press on its card.
            road.click_at(*road.centre(shown[0]["rect"]), shot=f"placed_{category.lower()}.png")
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
