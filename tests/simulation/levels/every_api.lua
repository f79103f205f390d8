-- A level script that uses every object of the script API: the record
-- operations and getters every step, the queued operations in its first
-- step, and victory in its twentieth. "blueprint" is set by the level.
steps = 0
heard = 0
hits = 0
held = 0

function Awake()
  Debug.Log("awake " .. obj.guid)
end

function Update()
  steps = steps + 1
  if Time.delta > 0 and Time.time >= 0 and (Input.right or Input.left or Input.up or Input.down) then
    held = held + 1
  end
  Manipulate.AddVelocity(obj, 1, 0, 0, 10, 1)
  Manipulate.SetVelocityY(obj, 0, 10, 1)
  Manipulate.AddForce(obj, 0, 1, 0, 5)
  Manipulate.AddTorque(obj, 5, 90)
  Manipulate.LookAt(obj, 3, 4, 1)
  local direction = Manipulate.GetPlayerXDirection() + Manipulate.GetPlayerYDirection() +
      Manipulate.GetPlayerXMoveDirection() + Manipulate.GetPlayerYMoveDirection()
  immortal = Manipulate.GetPlayerImmortal()
  counted = Game.collectableCount + Game.maxCollectableCount + direction
  hasPlayer = Game.playerData ~= nil
  isPlayer = Tag.Contains(obj.tag, Tag.player)
  if steps == 1 then
    Game.Instantiate(obj.guid, blueprint, 2, 0, 1, 1, 0, 0, 45)
    Game.Broadcast("hello", 1)
    Game.BroadcastWithValue("value", 2.5, 2)
    Game.Collect(1)
    Game.Signal("opened")
    Game.SignalPlayer("ResetJump")
    Game.CheckPoint(obj.guid, 0)
    Game.CameraShake(0.2, 0.5)
    Game.DamagePlayer(1)
    Game.SetPlayerVelocity(0, 1, 0)
    SpeechBubble.Say(obj.guid, "<b>hello</b>\nthere", 1)
    Effect.PlaySound(obj.guid, "Coin")
    Effect.StopAnimation(obj.guid)
    particle = Effect.PlayParticleEffect(obj.guid, 0, true, 0, 0, 0, 0, 1, 1, 1)
    other = Effect.PlayParticleEffectOnObject(obj.guid, 0, 0, 0, 0, 0, 1, 1, 1)
    Effect.StopParticleEffect(particle)
    Manipulate.Hide(false, false)
    Manipulate.Hide(obj.guid, false, false)
    Manipulate.IgnoreFor(obj.guid, 1)
    Manipulate.IgnoreUntilFree(obj.guid)
    Manipulate.MoveTo(obj.guid, obj.xPos, obj.yPos)
    Manipulate.SetColor(obj.guid, "red")
    Manipulate.LerpToColor(obj.guid, "blue", 0.5)
    Manipulate.PunchColor(obj.guid, "green", 0.1, 0.1)
    Manipulate.PunchColorRGBA(obj.guid, 1, 1, 1, 1, 0.1, 0.1)
    Cast.Ray("down", obj.xPos, obj.yPos, 0, -1, 10)
    Debug.DrawLine(0, 0, 1, 1)
    print("first step done")
  end
  if steps == 20 then Game.GameOver(true) end
end

function ReadMessages(messages, values, channels, senders, count)
  heard = heard + count
end

function OnRaycast()
  hits = hits + 1
end
