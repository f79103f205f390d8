// A one-argument action kept with its argument, to be run later.
#pragma once

#include <functional>
#include <utility>

namespace TambleEngine::Utility {

template <class T>
class ArgsAction {
public:
  ArgsAction(std::function<void(const T&)> initialAction, T initialArgs)
      : action(std::move(initialAction)), args(std::move(initialArgs)) {}
  void Invoke() const { action(args); }

private:
  std::function<void(const T&)> action;
  T args;
};

}  // namespace TambleEngine::Utility
