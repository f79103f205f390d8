-- Two-dimensional points for level scripts. Every script gets this module
-- as the global "vector"; it is the metatable of every vector table, that
-- is of every table holding just the numbers x and y.
--
--   local p = vector.new(1, 2)
--   local q = p + vector.new(3, 4) * 2
--   print(q, q:length(), p:normalized(), vector.dot(p, q))

local vector = {}
vector.__index = vector

local sqrt = math.sqrt

local function new(x, y)
  return setmetatable({ x = x or 0, y = y or 0 }, vector)
end
vector.new = new

function vector.isvector(value)
  return getmetatable(value) == vector
end

function vector.__add(a, b) return new(a.x + b.x, a.y + b.y) end
function vector.__sub(a, b) return new(a.x - b.x, a.y - b.y) end
function vector.__unm(a) return new(-a.x, -a.y) end
function vector.__eq(a, b) return a.x == b.x and a.y == b.y end

function vector.__mul(a, b)
  if type(a) == "number" then return new(a * b.x, a * b.y) end
  if type(b) == "number" then return new(a.x * b, a.y * b) end
  return new(a.x * b.x, a.y * b.y)
end

function vector.__div(a, b)
  if type(b) == "number" then return new(a.x / b, a.y / b) end
  return new(a.x / b.x, a.y / b.y)
end

function vector.__tostring(a)
  return "(" .. tostring(a.x) .. ", " .. tostring(a.y) .. ")"
end

function vector.length(a) return sqrt(a.x * a.x + a.y * a.y) end
function vector.sqrlength(a) return a.x * a.x + a.y * a.y end

function vector.normalized(a)
  local l = sqrt(a.x * a.x + a.y * a.y)
  if l == 0 then return new(0, 0) end
  return new(a.x / l, a.y / l)
end

function vector.dot(a, b) return a.x * b.x + a.y * b.y end

function vector.distance(a, b)
  local dx, dy = a.x - b.x, a.y - b.y
  return sqrt(dx * dx + dy * dy)
end

function vector.lerp(a, b, t)
  return new(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)
end

return vector
