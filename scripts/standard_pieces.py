"""The pieces of the standard library that a player builds levels with:
their outlines, bodies, points costs, behaviours and pictures. Read by
scripts/make_standard_assets.py."""
import math

from standard_art import Canvas

# Tag bits of a piece (the level model's TagItem::TAG).
CONTENT_OBJECT = 1
INSTANTIABLE = 4
TRANSFORMABLE = 32
DESTRUCTABLE = 64
ENVIRONMENT = 512
PLATFORM = 1024
CREATURE = 2048
TRAP = 4096
DECORATION = 8192
COLLECTABLE = 32768
PLACEABLE = CONTENT_OBJECT | TRANSFORMABLE | INSTANTIABLE | DESTRUCTABLE

# Selection types: the editor's shelf categories list pieces by them.
SELECT_ENVIRONMENT = 1
SELECT_PLATFORM = 2
SELECT_CREATURE = 4
SELECT_TRAP = 8
SELECT_COLLECTIBLES = 16
SELECT_NATURE = 256
SELECT_SYMBOLS = 512

PIXELS_PER_UNIT = 96
INK = (52, 44, 48)


def box(half_width, half_height):
    return [(-half_width, -half_height), (half_width, -half_height), (half_width, half_height),
            (-half_width, half_height)]


def circle(radius, corners=16):
    return [(round(radius * math.cos(2 * math.pi * i / corners), 4), round(radius * math.sin(2 * math.pi * i / corners), 4))
            for i in range(corners)]


def to_uv(outline):
    """The outline in the picture's coordinates (0 to 1 over its bounds)."""
    xs = [p[0] for p in outline]
    ys = [p[1] for p in outline]
    left, bottom = min(xs), min(ys)
    width, height = max(xs) - left, max(ys) - bottom
    return [((x - left) / width, (y - bottom) / height) for x, y in outline]


# Pictures. Each is drawn in the unit square of its piece's bounds.

def paint_grass(canvas, outline):
    uv = to_uv(outline)
    canvas.polygon(uv, (150, 104, 64), 0.02, INK)
    for i, (u, v) in enumerate(((0.2, 0.3), (0.55, 0.18), (0.8, 0.38), (0.35, 0.08), (0.7, 0.06))):
        canvas.ellipse(u, v, 0.05, 0.04, (120, 82, 52))
    # The turf follows the top edge: the outline's last two corners.
    (u1, v1), (u0, v0) = uv[2], uv[3]
    turf = [(u0, v0 - 0.28), (u1, v1 - 0.28), (u1, v1), (u0, v0)]
    canvas.polygon(turf, (96, 170, 72))
    for k in range(9):
        u = 0.06 + k * 0.11
        top = v0 + (v1 - v0) * u
        canvas.polygon([(u - 0.04, top - 0.28), (u + 0.04, top - 0.28), (u, top - 0.36)], (96, 170, 72))
    canvas.polygon([(u0, v0 - 0.06), (u1, v1 - 0.06), (u1, v1), (u0, v0)], (132, 200, 92))


def paint_stone(canvas, outline):
    canvas.rect(0.02, 0.02, 0.98, 0.98, (150, 152, 160), 0.06, 0.02, INK)
    rows = [(0.06, 0.34, [0.06, 0.5, 0.94]), (0.37, 0.63, [0.06, 0.3, 0.72, 0.94]), (0.66, 0.94, [0.06, 0.55, 0.94])]
    for v0, v1, cuts in rows:
        for a, b in zip(cuts, cuts[1:]):
            canvas.rect(a + 0.015, v0, b - 0.015, v1, (176, 178, 186), 0.04)
            canvas.rect(a + 0.04, v1 - 0.06, b - 0.04, v1 - 0.03, (200, 202, 208), 0.015)


def paint_ledge(canvas, outline):
    canvas.rect(0.01, 0.05, 0.99, 0.95, (190, 132, 76), 0.05, 0.01, INK)
    canvas.rect(0.02, 0.55, 0.98, 0.9, (214, 160, 98), 0.04)
    for u in (0.25, 0.5, 0.75):
        canvas.line((u, 0.12), (u, 0.88), 0.012, (128, 84, 48))


def paint_walker(canvas, outline):
    canvas.ellipse(0.3, 0.1, 0.13, 0.09, (60, 40, 80), 0.02, INK)
    canvas.ellipse(0.7, 0.1, 0.13, 0.09, (60, 40, 80), 0.02, INK)
    canvas.ellipse(0.5, 0.5, 0.46, 0.4, (148, 84, 196), 0.03, INK)
    canvas.ellipse(0.5, 0.36, 0.3, 0.18, (182, 130, 224))
    for u in (0.33, 0.6):
        canvas.ellipse(u, 0.62, 0.1, 0.13, (255, 255, 255), 0.02, INK)
        canvas.ellipse(u - 0.03, 0.6, 0.045, 0.06, INK)
    canvas.polygon([(0.2, 0.78), (0.3, 0.8), (0.42, 0.74)], INK)
    canvas.polygon([(0.52, 0.74), (0.64, 0.8), (0.74, 0.78)], INK)
    canvas.rect(0.38, 0.3, 0.58, 0.36, INK, 0.02)


def paint_hopper(canvas, outline):
    canvas.ellipse(0.2, 0.12, 0.16, 0.08, (70, 140, 60), 0.02, INK)
    canvas.ellipse(0.8, 0.12, 0.16, 0.08, (70, 140, 60), 0.02, INK)
    canvas.ellipse(0.5, 0.46, 0.42, 0.38, (112, 196, 84), 0.03, INK)
    canvas.ellipse(0.5, 0.34, 0.26, 0.16, (170, 226, 140))
    for u in (0.3, 0.7):
        canvas.ellipse(u, 0.8, 0.13, 0.13, (112, 196, 84), 0.03, INK)
        canvas.ellipse(u, 0.8, 0.08, 0.08, (255, 255, 255))
        canvas.ellipse(u, 0.79, 0.04, 0.045, INK)
    canvas.line((0.36, 0.5), (0.5, 0.44), 0.03, INK)
    canvas.line((0.5, 0.44), (0.64, 0.5), 0.03, INK)


def paint_spikes(canvas, outline):
    canvas.rect(0.0, 0.0, 1.0, 0.3, (96, 96, 110), 0.05, 0.0, INK)
    canvas.rect(0.02, 0.03, 0.98, 0.27, (124, 124, 140), 0.04)
    count = 5
    for k in range(count):
        u0 = k / count
        u1 = (k + 1) / count
        canvas.polygon([(u0 + 0.01, 0.25), (u1 - 0.01, 0.25), ((u0 + u1) / 2, 0.98)], (210, 214, 224), 0.025, INK)
        canvas.polygon([((u0 + u1) / 2, 0.3), ((u0 + u1) / 2 + 0.04, 0.3), ((u0 + u1) / 2, 0.9)], (240, 242, 248))


def paint_mover(canvas, outline):
    canvas.rect(0.01, 0.06, 0.99, 0.94, (232, 150, 52), 0.1, 0.01, INK)
    canvas.rect(0.03, 0.5, 0.97, 0.86, (250, 190, 90), 0.08)
    for u in (0.12, 0.88):
        canvas.ellipse(u, 0.5, 0.035, 0.2, (120, 70, 30))
    for u in (0.38, 0.5, 0.62):
        canvas.polygon([(u - 0.03, 0.3), (u + 0.03, 0.5), (u - 0.03, 0.7)], (255, 255, 255))


def paint_spring(canvas, outline):
    canvas.rect(0.08, 0.0, 0.92, 0.18, (90, 90, 104), 0.04, 0.02, INK)
    for k in range(4):
        v = 0.24 + k * 0.15
        canvas.line((0.2, v), (0.8, v + 0.07), 0.07, INK)
        canvas.line((0.2, v), (0.8, v + 0.07), 0.04, (200, 204, 214))
    canvas.rect(0.02, 0.8, 0.98, 1.0, (226, 64, 72), 0.06, 0.02, INK)
    canvas.rect(0.06, 0.9, 0.94, 0.97, (246, 126, 130), 0.03)


def paint_coin(canvas, outline):
    canvas.ellipse(0.5, 0.5, 0.46, 0.46, (236, 176, 36), 0.03, INK)
    canvas.ellipse(0.5, 0.5, 0.34, 0.34, (252, 212, 72))
    canvas.rect(0.44, 0.28, 0.56, 0.72, (226, 160, 30), 0.04)
    canvas.ellipse(0.36, 0.64, 0.07, 0.09, (255, 246, 200))


def paint_checkpoint(canvas, outline):
    canvas.rect(0.1, 0.0, 0.9, 0.06, (110, 110, 124), 0.02, 0.01, INK)
    canvas.rect(0.14, 0.04, 0.24, 0.98, (210, 210, 220), 0.03, 0.02, INK)
    canvas.polygon([(0.24, 0.95), (0.95, 0.82), (0.24, 0.66)], (64, 150, 230), 0.02, INK)
    canvas.polygon([(0.3, 0.88), (0.6, 0.83), (0.3, 0.78)], (150, 200, 250))


def paint_flower(canvas, outline):
    canvas.line((0.5, 0.02), (0.5, 0.6), 0.06, (70, 140, 60))
    canvas.ellipse(0.34, 0.3, 0.14, 0.06, (96, 176, 80), 0.015, INK)
    canvas.ellipse(0.66, 0.38, 0.14, 0.06, (96, 176, 80), 0.015, INK)
    for k in range(6):
        angle = 2 * math.pi * k / 6
        canvas.ellipse(0.5 + 0.2 * math.cos(angle), 0.72 + 0.13 * math.sin(angle), 0.15, 0.1, (240, 110, 150), 0.015, INK)
    canvas.ellipse(0.5, 0.72, 0.13, 0.09, (252, 214, 80), 0.015, INK)


def paint_tree(canvas, outline):
    canvas.rect(0.42, 0.0, 0.58, 0.45, (132, 88, 52), 0.03, 0.015, INK)
    for u, v, r in ((0.3, 0.55, 0.24), (0.7, 0.55, 0.24), (0.5, 0.78, 0.28), (0.5, 0.58, 0.26)):
        canvas.ellipse(u, v, r, r * 0.8, (64, 150, 72), 0.02, INK)
    for u, v, r in ((0.3, 0.55, 0.2), (0.7, 0.55, 0.2), (0.5, 0.78, 0.24), (0.5, 0.58, 0.22)):
        canvas.ellipse(u, v, r, r * 0.8, (84, 176, 84))
    canvas.ellipse(0.42, 0.84, 0.1, 0.06, (130, 206, 120))


def paint_cloud(canvas, outline):
    parts = ((0.25, 0.4, 0.2, 0.28), (0.5, 0.55, 0.26, 0.38), (0.75, 0.42, 0.2, 0.3), (0.5, 0.3, 0.42, 0.24))
    for u, v, rx, ry in parts:
        canvas.ellipse(u, v, rx, ry, (180, 196, 220), 0.015, (150, 164, 190))
    for u, v, rx, ry in parts:
        canvas.ellipse(u, v, rx, ry, (250, 252, 255))
    canvas.ellipse(0.42, 0.66, 0.1, 0.08, (255, 255, 255))


def paint_sign(canvas, outline):
    canvas.rect(0.44, 0.0, 0.56, 0.5, (132, 88, 52), 0.02, 0.015, INK)
    canvas.rect(0.06, 0.42, 0.94, 0.94, (214, 168, 104), 0.05, 0.02, INK)
    canvas.polygon([(0.2, 0.62), (0.62, 0.62), (0.62, 0.52), (0.82, 0.68), (0.62, 0.84), (0.62, 0.74), (0.2, 0.74)],
                   (96, 64, 40))


def paint_goal(canvas, outline):
    canvas.ellipse(0.5, 0.5, 0.47, 0.47, (255, 236, 140, 160))
    star = []
    for k in range(10):
        radius = 0.44 if k % 2 == 0 else 0.19
        angle = math.pi / 2 + math.pi * k / 5
        star.append((0.5 + radius * math.cos(angle), 0.48 + radius * math.sin(angle)))
    canvas.polygon(star, (252, 200, 40), 0.025, INK)
    inner = [(0.5 + (p[0] - 0.5) * 0.6, 0.48 + (p[1] - 0.48) * 0.6) for p in star]
    canvas.polygon(inner, (255, 230, 110))


# Behaviours.

WALKER_SCRIPT = """-- A creature that walks along the ground and turns back at walls and at
-- edges. Touching it defeats the player.
--EXPOSE.As=numbervariable
speed = 2
local direction = -1
local lastX = 0
local moved = false
local looked = false
local groundAhead = false

function OnRaycast()
  groundAhead = true
end

function Update()
  local grounded = math.abs(obj.yVel) < 0.2
  local turn = false
  if grounded and looked and not groundAhead then
    turn = true
  elseif grounded and moved and math.abs(obj.xPos - lastX) < speed * Time.delta * 0.25 then
    turn = true
  end
  if turn then
    direction = -direction
  end
  looked = grounded
  groundAhead = false
  if grounded then
    local front = obj.xPos + direction * (math.abs(obj.xTambleBoundSize) * 0.5 + 0.05)
    local feet = obj.yPos - math.abs(obj.yTambleBoundSize) * 0.5 + 0.1
    Cast.Ray("ground", front, feet, 0, -1, 0.6)
  end
  -- Just turned, it has not got going yet: the wall check waits a step.
  moved = grounded and not turn
  lastX = obj.xPos
  -- Bodies have no gravity of their own in this game: it falls by itself.
  local fall = math.max(obj.yVel - 30 * Time.delta, -20)
  Manipulate.SetVelocity(obj, direction * speed, fall, 0, 0, 1)
end

function OnCollision()
  Game.GameOver(false)
end
"""

HOPPER_SCRIPT = """-- A creature that hops towards the player when it comes near. Touching it
-- defeats the player.
--EXPOSE.As=numbervariable
jump = 10
--EXPOSE.As=numbervariable
pause = 1
local wait = 0.6
local side = 0
local resting = false

function Update()
  wait = wait - Time.delta
  -- Still two steps in a row: on the ground, not at the top of a hop.
  local still = math.abs(obj.yVel) < 0.05
  local grounded = still and resting
  resting = still
  if grounded then
    side = 0
  end
  -- Bodies have no gravity of their own in this game: it falls by itself.
  local vy = math.max(obj.yVel - 30 * Time.delta, -20)
  if wait <= 0 and grounded then
    local player = Game.playerData
    if player ~= nil and math.abs(player.xPos - obj.xPos) < 8 then
      side = player.xPos < obj.xPos and -2 or 2
    end
    vy = jump
    wait = pause
  end
  Manipulate.SetVelocity(obj, side, vy, 0, 0, 1)
end

function OnCollision()
  Game.GameOver(false)
end
"""

SPIKES_SCRIPT = """-- Sharp spikes: touching them defeats the player.
function OnCollision()
  Game.GameOver(false)
end
"""

MOVER_SCRIPT = """-- A platform that travels to and fro: distance to the right of where it
-- was placed and back, at speed.
--EXPOSE.As=numbervariable
speed = 2
--EXPOSE.As=numbervariable
distance = 4
local startX = 0
local started = false
local direction = 1

function Update()
  if not started then
    started = true
    startX = obj.xPos
  end
  if obj.xPos >= startX + distance then
    direction = -1
  elseif obj.xPos <= startX then
    direction = 1
  end
  Manipulate.SetVelocity(obj, direction * speed, 0, 0, 0, 1)
end
"""

SPRING_SCRIPT = """-- A spring: touching it throws the player up.
--EXPOSE.As=numbervariable
strength = 24

function OnCollision()
  Game.SetPlayerVelocity(contact.xVel, strength, 0)
end
"""

COIN_SCRIPT = """-- A coin: touching it takes it and counts it.
local taken = false

function OnCollision()
  if not taken then
    taken = true
    Game.Collect(1)
    obj.destroyed = true
  end
end
"""

CHECKPOINT_SCRIPT = """-- A flag: touching it keeps the player's progress, so that a defeat
-- afterwards starts again from here.
local reached = false

function OnCollision()
  if not reached then
    reached = true
    Game.CheckPoint(obj.guid, contact.guid)
  end
end
"""


def variables(code):
    """The values of the variables the code exposes, by their kind."""
    found = {}
    lines = code.splitlines()
    for marker, line in zip(lines, lines[1:]):
        if not marker.startswith("--EXPOSE.As="):
            continue
        kind = marker.split("=", 1)[1].strip()
        name, value = (part.strip() for part in line.split("=", 1))
        found.setdefault(kind, []).append({"name": name, "value": float(value) if kind == "numbervariable" else value})
    return found


class Piece:
    def __init__(self, name, display, selection, tag, outline, scale, value, paint, *, body="static", trigger=False,
                 solid=True, oneway=False, script=None, script_name=None):
        self.name = name
        self.display = display
        self.selection = selection
        self.tag = tag
        self.outline = outline
        self.scale = scale
        self.value = value
        self.paint = paint
        self.body = body
        self.trigger = trigger
        self.solid = solid
        self.oneway = oneway
        self.script = script
        self.script_name = script_name

    def picture(self):
        xs = [p[0] for p in self.outline]
        ys = [p[1] for p in self.outline]
        width = max(round((max(xs) - min(xs)) * PIXELS_PER_UNIT), 8)
        height = max(round((max(ys) - min(ys)) * PIXELS_PER_UNIT), 8)
        canvas = Canvas(width, height)
        self.paint(canvas, self.outline)
        return canvas


GRASS_LEFT = [(-0.5, -0.5), (0.5, -0.5), (0.5, 0.25), (-0.5, 0.0)]
GRASS_FLAT = [(-0.5, -0.5), (0.5, -0.5), (0.5, 0.25), (-0.5, 0.25)]
GRASS_RIGHT = [(-0.5, -0.5), (0.5, -0.5), (0.5, 0.0), (-0.5, 0.25)]
GROUND = PLACEABLE | PLATFORM

PIECES = [
    # Ground: grass (the new advanced project's floor), stone and a ledge.
    Piece("Standard_Grass_Left", "Grass slope up", SELECT_PLATFORM, GROUND, GRASS_LEFT, 8, 10, paint_grass),
    Piece("Standard_Grass_Flat", "Grass", SELECT_PLATFORM, GROUND, GRASS_FLAT, 8, 10, paint_grass),
    Piece("Standard_Grass_Right", "Grass slope down", SELECT_PLATFORM, GROUND, GRASS_RIGHT, 8, 10, paint_grass),
    Piece("Standard_Stone_Block", "Stone block", SELECT_ENVIRONMENT, PLACEABLE | ENVIRONMENT, box(0.5, 0.5), 3, 12,
          paint_stone),
    Piece("Standard_Ledge", "One-way ledge", SELECT_PLATFORM, GROUND, box(0.5, 0.1), 5, 8, paint_ledge, oneway=True),
    # Creatures.
    Piece("Standard_Creature_Walker", "Walker", SELECT_CREATURE, PLACEABLE | CREATURE, box(0.5, 0.4), 1.5, 60,
          paint_walker, body="dynamic", script=WALKER_SCRIPT),
    Piece("Standard_Creature_Hopper", "Hopper", SELECT_CREATURE, PLACEABLE | CREATURE, box(0.5, 0.45), 1.3, 55,
          paint_hopper, body="dynamic", script=HOPPER_SCRIPT),
    # Traps.
    Piece("Standard_Trap_Spikes", "Spikes", SELECT_TRAP, PLACEABLE | TRAP, box(0.5, 0.2), 2, 35, paint_spikes,
          script=SPIKES_SCRIPT),
    Piece("Standard_Trap_MovingPlatform", "Moving platform", SELECT_TRAP, PLACEABLE | TRAP | PLATFORM, box(0.5, 0.12),
          4, 45, paint_mover, body="kinematic", script=MOVER_SCRIPT),
    Piece("Standard_Trap_Spring", "Spring", SELECT_TRAP, PLACEABLE | TRAP, box(0.5, 0.3), 1.5, 30, paint_spring,
          script=SPRING_SCRIPT),
    # Collectibles.
    Piece("Standard_Coin", "Coin", SELECT_COLLECTIBLES, PLACEABLE | COLLECTABLE, circle(0.5), 0.8, 15, paint_coin,
          trigger=True, script=COIN_SCRIPT),
    Piece("Standard_Checkpoint", "Checkpoint", SELECT_COLLECTIBLES, PLACEABLE, box(0.25, 0.5), 2, 20,
          paint_checkpoint, trigger=True, script=CHECKPOINT_SCRIPT),
    # Decorations: drawn only, nothing collides with them.
    Piece("Standard_Decoration_Flower", "Flower", SELECT_NATURE, PLACEABLE | DECORATION, box(0.3, 0.5), 1.2, 4,
          paint_flower, solid=False),
    Piece("Standard_Decoration_Tree", "Tree", SELECT_NATURE, PLACEABLE | DECORATION, box(0.4, 0.5), 4, 8, paint_tree,
          solid=False),
    Piece("Standard_Decoration_Cloud", "Cloud", SELECT_NATURE, PLACEABLE | DECORATION, box(0.5, 0.3), 3, 5,
          paint_cloud, solid=False),
    Piece("Standard_Decoration_Sign", "Sign", SELECT_SYMBOLS, PLACEABLE | DECORATION, box(0.5, 0.5), 1.5, 5,
          paint_sign, solid=False),
]
