/*
 * Holds one slot for the progression and one for the name dialog. Current and Install address the
 * same slot, so an installed object replaces the default for every later Current call.
 */
#include "online/UserNeighbours.h"

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::Network {
namespace {

class NoUserNameDialog final : public UserNameDialog {
public:
  void Open(const Request&, Answer answer) override {
    // Answers before Open returns, so a caller needs its state ready beforehand.
    if (answer) answer(std::nullopt);
  }
};

}  // namespace

UserProgression& UserProgression::Current() {
  return GraphicalInterface::SlotWithDefault<UserProgression, NoUserProgression>().Get();
}

void UserProgression::Install(std::unique_ptr<UserProgression> progression) {
  GraphicalInterface::SlotWithDefault<UserProgression, NoUserProgression>().Set(std::move(progression));
}

UserNameDialog& UserNameDialog::Current() {
  return GraphicalInterface::SlotWithDefault<UserNameDialog, NoUserNameDialog>().Get();
}

void UserNameDialog::Install(std::unique_ptr<UserNameDialog> dialog) {
  GraphicalInterface::SlotWithDefault<UserNameDialog, NoUserNameDialog>().Set(std::move(dialog));
}

}  // namespace TambleEngine::Network
