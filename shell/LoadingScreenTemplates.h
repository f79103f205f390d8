// The template "LoadingScreenManager": the manager with one screen per
// loading type, all in the shared look (desk background, paper card,
// DejaVu Sans, accent spinner and progress bar).
#pragma once

namespace TambleEngine::GraphicalInterface {

class LoadingScreenTemplates {
public:
  static void Register();
};

}  // namespace TambleEngine::GraphicalInterface
