/*
 * Turns script calls into actions that change the level. An accepted call captures the arguments
 * it uses in a closure and queues it through the context, so the level is still unchanged when the
 * call returns; the closure later runs with the calling script's instance. Spawning alone has a
 * limit that is taken at the call, before anything is queued. The session, the player's control
 * scheme and the player's instance may be absent; they are looked up when the action runs, and
 * without them it does nothing.
 */
#include "simulation/Scripting/Lua/Api/Game.h"

#include "foundation/BinaryCollectionArray.h"
#include "foundation/Debug.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "level/Systems/ControllerSystem.h"

namespace TambleEngine::Play::Systems::Api {

Game::Game(ScriptApiContext& initialContext, const ScriptSystem::Game* initialShared)
    : context(initialContext),
      shared(initialShared),
      spawns(std::string(className) + ".Instantiate", "instances", maxSpawnsPerStep, SpawnLimit::unlimited) {}

// The limit is counted here, in the step that makes the call, so the 17th call of a step queues
// nothing. A spawn that is later refused in Spawn has still used up its place.
void Game::Instantiate(std::uint32_t, std::uint32_t blueprintNumber, float xPos, float yPos, float xScale,
                       float yScale, float xVel, float yVel, float rotation) {
  if (!spawns.Take(context.StepNumber())) return;
  context.RegisterAsyncAction([=, this](Instance& caller) {
    Spawn(caller, blueprintNumber, xPos, yPos, xScale, yScale, xVel, yVel, rotation);
  });
}

void Game::Spawn(Instance& caller, std::uint32_t blueprintNumber, float xPos, float yPos, float xScale, float yScale,
                 float xVel, float yVel, float rotation) {
  Project& project = context.GetProject();
  auto* blueprint = project.GetResourceFromResourceNr<Blueprint>(blueprintNumber);
  if (blueprint == nullptr) {
    Debug::LogError(std::string(className) + ".Instantiate: Unable to find target blueprint (resource number: " +
                    std::to_string(blueprintNumber) + ").");
    return;
  }
  Scene* scene = caller.GetScene();
  DataType::GameObject* callerObject = caller.GetGameObject();
  if (scene == nullptr || callerObject == nullptr) return;
  // A full scene refuses the spawn before anything is added to it: with 2000 instances present the
  // next one is dropped. The flag belongs to this Game object, so the warning comes once,
  // whichever scene fills up.
  if (scene->GetInstanceList().size() >= maxInstancesPerScene) {
    if (!sceneFullLogged) {
      Debug::LogWarning(std::string(className) + ".Instantiate: The scene holds " +
                        std::to_string(maxInstancesPerScene) + " instances; scripts spawn no more into it.");
      sceneFullLogged = true;
    }
    return;
  }
  // A new placed copy read from the stored form a level file gives it: the
  // level's own way of making an instance, with the next object id.
  Instance* made = scene->AddToInstanceList(std::make_unique<Instance>(*scene));
  // The blueprint is stored by its index in the project, not by the resource number the script
  // gave, and the guid is newly generated rather than taken from the caller or the blueprint.
  const Json stored = {{"blueprint", {{"index", project.GetIndexOfResource(*blueprint)}}},
                       {"gameObject", {{"guid", project.GenerateGameObjectID()}}}};
  BinaryCollectionArray noBlobs;
  made->Deserialize(stored, noBlobs, SerializeAttribute::Flag::Edit);
  made->Initialize();
  DataType::GameObject* spawned = made->GetGameObject();
  if (spawned == nullptr) return;
  float x = 0, y = 0, z = 0;
  // Scripts give only x and y, so the copy takes the caller's z; the caller's own x and y are read
  // but not used.
  callerObject->GetPosition(x, y, z);
  spawned->SetPosition(xPos, yPos, z);
  spawned->SetScale(xScale, yScale, 1);
  spawned->SetRotation(0, 0, rotation);
  spawned->SetVelocity(xVel, yVel, 0);
  spawned->Simulate();
  // The copy may start inside the caller, for instance when it is placed at the caller's position,
  // so collisions between the two stay off until they no longer overlap.
  context.IgnoreUntilFree(*callerObject, *spawned);
}

void Game::CheckPoint(std::uint32_t, std::uint32_t) {
  context.RegisterAsyncAction([this](Instance&) { context.RequestCheckpoint(); });
}

// Victory is told to the session, while defeat goes through the player's health, which is set to
// 0.
void Game::GameOver(bool victory) {
  context.RegisterAsyncAction([this, victory](Instance&) {
    if (victory) {
      if (Player::GameSession* session = context.GetProject().GetGameSession()) session->SetVictoryGameOver();
    } else if (PlayerControls* player = context.GetPlayerControls()) {
      player->SetHealth(0);
    }
  });
}

void Game::Collect(int value) {
  context.RegisterAsyncAction([this, value](Instance&) {
    if (Player::GameSession* session = context.GetProject().GetGameSession()) session->AddCollectible(value);
  });
}

void Game::Signal(std::string signal) {
  context.RegisterAsyncAction([this, signal = std::move(signal)](Instance& caller) {
    context.GetProject().SendSignal(signal, caller.GetGUID());
  });
}

void Game::SignalPlayer(std::string signal) {
  context.RegisterAsyncAction([this, signal = std::move(signal)](Instance&) {
    if (PlayerControls* player = context.GetPlayerControls()) player->Signal(signal);
  });
}

void Game::Broadcast(std::string message, int channel) { BroadcastWithValue(std::move(message), 0, channel); }

void Game::BroadcastWithValue(std::string message, float value, int channel) {
  context.RegisterAsyncAction([this, message = std::move(message), value, channel](Instance& caller) {
    context.AddBroadcast({message, value, channel, caller.GetGUID()});
  });
}

void Game::DamagePlayer(int damage) {
  context.RegisterAsyncAction([this, damage](Instance&) {
    if (PlayerControls* player = context.GetPlayerControls()) player->Damage(damage);
  });
}

// Acts on the game object of the player's instance directly, so it does not need a control scheme
// that implements PlayerControls.
void Game::SetPlayerVelocity(float x, float y, float z) {
  context.RegisterAsyncAction([this, x, y, z](Instance&) {
    const ControllerSystem* controllers = context.GetProject().GetControllerSystem();
    Instance* player = controllers != nullptr ? controllers->GetPlayerInstance() : nullptr;
    if (player != nullptr && player->GetGameObject() != nullptr) player->GetGameObject()->SetVelocity(x, y, z);
  });
}

void Game::CameraShake(float duration, float magnitude) {
  context.RegisterAsyncAction([this, duration, magnitude](Instance&) { context.CameraShake(duration, magnitude); });
}

}  // namespace TambleEngine::Play::Systems::Api
