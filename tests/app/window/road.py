"""Drives the game in a real window, as a person would: its own Xvfb
display, the game started with --state-file, and real pointer and key
events from xdotool at the places where the state says things are drawn.
A screenshot of the window can follow each action.

    with Road(tamble, out_dir, ["--data-dir", d, "--cloud-dir", c]) as road:
        road.wait_page("MainMenuTab")
        road.click("settingsButton", shot="settings.png")

Buttons are named by their object's name, or by a path "A/B/name": the
button named `name` with objects A and B above it (in that order, not
necessarily its parent and grandparent). Any failure raises RoadError with
what was expected and what the state held.
"""
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PNG_MATCH = os.path.join(HERE, "..", "png_match.py")


class RoadError(Exception):
    pass


def _png(path, width, height, rgb):
    """Writes 8-bit RGB rows as a PNG file."""
    stride = width * 3
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += rgb[y * stride:(y + 1) * stride]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
        f.write(chunk(b"IEND", b""))


def _xwd_to_rgb(data):
    """The pixels of a 24- or 32-bit TrueColor XWD dump as RGB bytes."""
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
    if bits_per_pixel != 32:
        raise RoadError(f"screenshot: {bits_per_pixel} bits per pixel, only 32 are read")
    pixels = data[header_size + ncolors * 12:]
    # Byte positions of each channel within a pixel, from its mask.
    def offset(mask):
        shift = (mask & -mask).bit_length() - 1
        index = shift // 8
        return index if byte_order == 0 else 3 - index

    r, g, b = offset(red_mask), offset(green_mask), offset(blue_mask)
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
        out = y * width * 3
        rgb[out:out + width * 3:3] = row[r::4]
        rgb[out + 1:out + width * 3:3] = row[g::4]
        rgb[out + 2:out + width * 3:3] = row[b::4]
    return width, height, rgb


class Road:
    def __init__(self, tamble, out_dir, args, size=(1280, 720), timeout=90.0, env=None):
        self.tamble = tamble
        self.out_dir = out_dir
        self.args = list(args)
        self.size = size
        self.timeout = timeout
        self.extra_env = env or {}
        self.work = tempfile.mkdtemp(prefix="tamble-road-")
        self.state_path = os.path.join(self.work, "state.json")
        self.xvfb = None
        self.game = None
        self.window = None
        self.display = None
        self.shots = 0
        os.makedirs(out_dir, exist_ok=True)

    # --- start and stop -------------------------------------------------
    def __enter__(self):
        self.start()
        return self

    def __exit__(self, kind, value, trace):
        self.stop()
        return False

    def start(self):
        self._start_xvfb()
        env = dict(os.environ)
        env.update({"DISPLAY": self.display, "SDL_VIDEODRIVER": "x11", "SDL_AUDIODRIVER": "dummy"})
        env.update(self.extra_env)
        width, height = self.size
        command = [self.tamble, *self.args, "--state-file", self.state_path]
        if (width, height) != (1280, 720):
            command += ["--window-size", f"{width}x{height}"]
        self.game_log = open(os.path.join(self.out_dir, "game_stderr.txt"), "w")
        self.game = subprocess.Popen(command, env=env, stdout=self.game_log, stderr=subprocess.STDOUT)
        self.window = self._find_window()
        self._x("windowfocus", "--sync", self.window)

    def stop(self):
        if self.game and self.game.poll() is None:
            self.game.send_signal(signal.SIGTERM)
            try:
                self.game.wait(10)
            except subprocess.TimeoutExpired:
                self.game.kill()
                self.game.wait()
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
        shutil.rmtree(self.work, ignore_errors=True)

    def _start_xvfb(self):
        read, write = os.pipe()
        width, height = self.size
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            part = os.read(read, 16)
            if not part:
                break
            number += part
        os.close(read)
        if not number.strip():
            raise RoadError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def _find_window(self):
        deadline = time.time() + self.timeout
        while time.time() < deadline:
            self._check_running()
            found = subprocess.run(["xdotool", "search", "--name", "^Tamble$"], env=self._xenv(),
                                   capture_output=True, text=True)
            ids = found.stdout.split()
            if ids:
                return ids[0]
            time.sleep(0.2)
        raise RoadError("the game's window never opened")

    def _xenv(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def _x(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], env=self._xenv(), check=True,
                       stdout=subprocess.DEVNULL)

    def _check_running(self):
        if self.game.poll() is not None:
            raise RoadError(f"the game ended with status {self.game.returncode}; see "
                            f"{os.path.join(self.out_dir, 'game_stderr.txt')}")

    # --- reading the state ----------------------------------------------
    def state(self):
        """The game's last written state (empty before the first write)."""
        try:
            with open(self.state_path) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def wait_for(self, predicate, timeout=None, what="the state to change"):
        """Waits until predicate(state) is true; returns the state."""
        deadline = time.time() + (timeout or self.timeout)
        state = {}
        while time.time() < deadline:
            self._check_running()
            state = self.state()
            if state and predicate(state):
                return state
            time.sleep(0.1)
        raise RoadError(f"timed out waiting for {what}; last page {state.get('page')!r}, "
                        f"dialogs {state.get('dialogs')}")

    def wait_page(self, name, timeout=None):
        return self.wait_for(lambda s: s.get("page") == name, timeout, f"the page {name}")

    def wait_frames(self, count):
        """Waits until the game has drawn `count` more frames."""
        start = self.wait_for(lambda s: "frame" in s).get("frame", 0)
        self.wait_for(lambda s: s.get("frame", 0) >= start + count, what=f"{count} frames")

    @staticmethod
    def _matches(button, name):
        parts = name.split("/")
        if button["name"] != parts[-1]:
            return False
        above = button["path"].split("/")[:-1]
        at = 0
        for part in parts[:-1]:
            while at < len(above) and above[at] != part:
                at += 1
            if at == len(above):
                return False
            at += 1
        return True

    def buttons(self, name, state=None):
        state = state or self.state()
        return [b for b in state.get("buttons", []) if self._matches(b, name)]

    def find_button(self, name, state=None):
        """The shown, interactable and reachable button of that name, or None."""
        for button in self.buttons(name, state):
            if button["interactable"] and button["reachable"]:
                return button
        return None

    def wait_button(self, name, timeout=None):
        state = self.wait_for(lambda s: self.find_button(name, s) is not None, timeout,
                              f"the button {name} to be shown and reachable")
        return self.find_button(name, state)["rect"]

    def labels(self, state=None):
        return [label["text"] for label in (state or self.state()).get("labels", [])]

    def wait_label(self, predicate, timeout=None, what="a text"):
        """Waits until a shown text satisfies predicate(text); returns that text."""
        found = []

        def check(state):
            found[:] = [t for t in self.labels(state) if predicate(t)]
            return bool(found)

        self.wait_for(check, timeout, what)
        return found[0]

    # --- acting -----------------------------------------------------------
    @staticmethod
    def centre(rect):
        x, y, w, h = rect
        return x + w // 2, y + h // 2

    def click(self, name, shot=None, timeout=None):
        """A real click at the drawn centre of the button."""
        rect = self.wait_button(name, timeout)
        self.click_at(*self.centre(rect), shot=shot)
        return rect

    def click_at(self, x, y, shot=None):
        self._x("mousemove", "--window", self.window, int(x), int(y))
        time.sleep(0.05)
        self._x("mousedown", 1)
        time.sleep(0.1)
        self._x("mouseup", 1)
        self._after(shot)

    def drag(self, start, end, shot=None, steps=12):
        (x1, y1), (x2, y2) = start, end
        self._x("mousemove", "--window", self.window, int(x1), int(y1))
        time.sleep(0.05)
        self._x("mousedown", 1)
        time.sleep(0.1)
        for i in range(1, steps + 1):
            x = x1 + (x2 - x1) * i / steps
            y = y1 + (y2 - y1) * i / steps
            self._x("mousemove", "--window", self.window, int(x), int(y))
            time.sleep(0.03)
        time.sleep(0.1)
        self._x("mouseup", 1)
        self._after(shot)

    def key(self, name, shot=None):
        self._x("key", "--clearmodifiers", name)
        self._after(shot)

    def hold_key(self, name, seconds, shot=None):
        self._x("keydown", name)
        time.sleep(seconds)
        self._x("keyup", name)
        self._after(shot)

    def type_text(self, text, shot=None):
        self._x("type", "--delay", 40, text)
        self._after(shot)

    def _after(self, shot):
        # Lets the game take the event in and draw its answer.
        self.wait_frames(6)
        if shot:
            self.shot(shot)

    # --- looking ----------------------------------------------------------
    def shot(self, file_name, rect=None):
        """A screenshot of the window, as PNG, into out_dir; only the part
        inside rect (x, y, width, height) when one is given."""
        self._check_running()
        dump = subprocess.run(["xwd", "-silent", "-id", self.window], env=self._xenv(), capture_output=True,
                              check=True).stdout
        width, height, rgb = _xwd_to_rgb(dump)
        if rect:
            x, y, w, h = (int(v) for v in rect)
            x, y = max(0, x), max(0, y)
            w, h = min(w, width - x), min(h, height - y)
            rgb = b"".join(bytes(rgb[(row * width + x) * 3:(row * width + x + w) * 3]) for row in range(y, y + h))
            width, height = w, h
        path = os.path.join(self.out_dir, file_name)
        _png(path, width, height, rgb)
        self.shots += 1
        return path

    def match(self, file_name, reference):
        """Compares a screenshot with a reference image (png_match.py's rule)."""
        done = subprocess.run([sys.executable, PNG_MATCH, os.path.join(self.out_dir, file_name), reference],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise RoadError(f"{file_name} does not match {reference}: {done.stdout.strip()}{done.stderr.strip()}")

    def log_text(self, data_dir):
        try:
            with open(os.path.join(data_dir, "log.txt"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""


def bubble(state):
    """The speech bubble's text label on screen, if one shows."""
    for label in state.get("labels", []):
        if "TextBubble" in label["path"] and label["name"] == "ContentText":
            return label
    return None


def answer_welcome(road, yes=False):
    """A fresh player's welcome: each speech bubble tapped once it has typed
    out, then the first-run question answered (No unless `yes`)."""
    road.wait_for(lambda s: "BasicConfirmScreen" in s.get("dialogs", []) or bubble(s), timeout=60,
                  what="the welcome")
    for _ in range(20):
        state = road.state()
        if "BasicConfirmScreen" in state.get("dialogs", []) and bubble(state) is None:
            break
        if bubble(state):
            road.wait_frames(40)
            shown = bubble(road.state())
            if shown:
                road.click_at(*road.centre(shown["rect"]))
        road.wait_frames(10)
    name = "BasicConfirmScreen/Confirm" if yes else "BasicConfirmScreen/Cancel"
    for _ in range(5):
        # Pressed once the question stands still, again if the press fell in its slide.
        road.wait_frames(20)
        road.click(name)
        try:
            road.wait_for(lambda s: not s.get("dialogs"), timeout=5, what="the question to close")
            return
        except RoadError:
            continue
    raise RoadError("the first-run question did not close")


def tap_bubbles(road, frames=120):
    """Taps every speech bubble that shows within the next frames."""
    quiet = 0
    while quiet < frames:
        shown = bubble(road.state())
        if not shown:
            road.wait_frames(10)
            quiet += 10
            continue
        quiet = 0
        road.wait_frames(40)
        shown = bubble(road.state())
        if shown:
            road.click_at(*road.centre(shown["rect"]))


def main_guard(run):
    """Runs a road function and turns its failure into a line and status 1."""
    try:
        run()
    except RoadError as error:
        print(f"FAIL: {error}", file=sys.stderr)
        sys.exit(1)
