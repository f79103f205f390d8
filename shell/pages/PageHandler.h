// What a section needs of its scene's UI handler (UIHandler): initialise the
// scene's pages and report when done, run the per-frame UI work, and tear
// down. The UI handler is the default; tests install doubles.
#pragma once

#include <memory>

#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class PageHandler {
public:
  virtual ~PageHandler() = default;

  // UIHandler::Initialize: `callbackFinished` (may be empty) runs when the
  // pages are ready, then ScenePersistent::OnUILoaded.
  virtual void Initialize(Utility::ActionDelegate callbackFinished) = 0;
  // UIHandler::IsInit: the handler exists and has finished initialising.
  virtual bool IsInit() const = 0;
  // UIHandler::UpdateUI: page moves, input snapshot, pointer dispatch, page hook.
  virtual void UpdateUI() = 0;
  virtual void UnInitialize() = 0;

  static PageHandler& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<PageHandler> handler);
};

}  // namespace TambleEngine::GraphicalInterface
