"""A player whose identity cache names a token the cloud does not know (a
copied data folder, a cloud folder started afresh): the cloud issues a new
guest, the game follows it and reaches the main menu, and a real pointer
click on the Play tab where it is drawn opens the level browser; a
screenshot after each action. No dialog shows an exception chain, and the
log holds no unhandled exception. Usage: unknown_token_road.py TAMBLE OUT_DIR"""
import json
import os
import secrets
import sys
import tempfile
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from road import Road, RoadError, answer_welcome, bubble, main_guard  # noqa: E402

# What only an exception's chain shows: type names and the report's header.
CHAIN_MARKS = ("Exception", "::", "Unhandled")


def unknown_identity(data_dir):
    os.makedirs(data_dir, exist_ok=True)
    path = os.path.join(data_dir, "id.cache")
    with open(path, "w") as f:
        json.dump({"identityId": f"us-east-2:{uuid.uuid4()}", "token": secrets.token_hex(32)}, f)
    os.chmod(path, 0o600)


def no_chain_shown(road, state):
    for text in road.labels(state):
        if any(mark in text for mark in CHAIN_MARKS):
            raise RoadError(f"a dialog shows an exception chain: {text!r}")


def run():
    tamble, out_dir = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="tamble-data-")
    data = os.path.join(work, "D")
    unknown_identity(data)
    with Road(tamble, out_dir, ["--data-dir", data, "--cloud-dir", os.path.join(work, "C")]) as road:
        road.wait_page("MainMenuTab", timeout=60)
        road.shot("main_menu.png")
        no_chain_shown(road, road.state())
        # The cloud's new guest is a new player, welcomed and asked whether to draw a level; this road says no.
        road.wait_for(lambda s: "BasicConfirmScreen" in s.get("dialogs", []) or bubble(s), what="the welcome")
        road.shot("welcome.png")
        no_chain_shown(road, road.state())
        answer_welcome(road)
        road.shot("home.png")
        road.click("playTabButton", shot="play.png")
        road.wait_page("LevelBrowser")
        road.shot("browser.png")
        no_chain_shown(road, road.state())
        with open(os.path.join(data, "id.cache")) as f:
            cached = json.load(f)
        log = road.log_text(data)
    if "Unhandled Exception" in log:
        raise RoadError("the log holds an unhandled exception")
    if cached["identityId"] not in log:
        raise RoadError("the game did not follow the cloud's new guest")
    print(f"unknown token in a window: {road.shots} screenshots in {out_dir}")


main_guard(run)
