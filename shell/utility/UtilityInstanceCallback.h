// A callback on placed level instances, filtered by a fragment of the name
// of the instance's scene object. The level model below which the shell sits
// supplies the instance type: Utility::InstanceCallback<Play::Instance>. The
// name is read through InstanceObjectName, which by default asks the
// instance for its game object (GetGameObject()->GetName()).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

template <class Instance>
struct InstanceObjectName {
  // Empty for an instance without a game object.
  static std::string_view Of(const Instance& instance) {
    const auto* object = instance.GetGameObject();
    return object ? std::string_view(object->GetName()) : std::string_view();
  }
};

template <class Instance>
class Utility::InstanceCallback {
public:
  using Callback = std::function<void(Instance&)>;

  InstanceCallback(Callback initialInstanceCallback, std::string initialInstanceName, bool initialOneshot)
      : instanceCallback(std::move(initialInstanceCallback)),
        instanceName(std::move(initialInstanceName)),
        oneshot(initialOneshot) {}
  InstanceCallback(ActionDelegate initialCallback, std::string initialInstanceName, bool initialOneshot)
      : callback(std::move(initialCallback)), instanceName(std::move(initialInstanceName)), oneshot(initialOneshot) {}

  // Nothing unless the filter is empty or the object's name contains it
  // (case-sensitive, anywhere); then onSuccess, the instance callback and
  // the plain callback, in that order.
  void Invoke(Instance& instance, const ActionDelegate& onSuccess = {}) const {
    if (!instanceName.empty() && InstanceObjectName<Instance>::Of(instance).find(instanceName) == std::string_view::npos)
      return;
    onSuccess();
    if (instanceCallback) instanceCallback(instance);
    callback();
  }

  Callback instanceCallback;
  ActionDelegate callback;
  std::string instanceName;
  // The owner removes the registration after its first successful call.
  bool oneshot = false;
};

}  // namespace TambleEngine::GraphicalInterface
