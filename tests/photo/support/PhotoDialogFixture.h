// The dialog fixture with a scripted permission provider installed and
// helpers that find the confirm screen on show and answer it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "photo/support/ScriptedPermissions.h"
#include "platform/engine/World.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/support/DialogFixture.h"

namespace PhotoTest {

class PhotoDialogFixture : public DialogFixture {
protected:
  using ConfirmScreen = TambleEngine::GraphicalInterface::ConfirmScreen;

  void SetUp() override {
    DialogFixture::SetUp();
    Platform::Device::PermissionProvider::Install(std::make_unique<ScriptedPermissions>(permissions));
  }

  void TearDown() override {
    Platform::Device::PermissionProvider::Install(nullptr);
    DialogFixture::TearDown();
  }

  // The confirm screens on show, oldest first.
  static std::vector<ConfirmScreen*> OpenDialogs() {
    std::vector<ConfirmScreen*> open;
    for (ConfirmScreen* screen : Platform::Engine::World::FindComponents<ConfirmScreen>()) {
      if (!screen->IsDestroying()) open.push_back(screen);
    }
    return open;
  }

  // The text of the one dialog on show, or "" (a failure) when there is not exactly one.
  static std::string DialogText() {
    const auto open = OpenDialogs();
    EXPECT_EQ(open.size(), 1u);
    return open.size() == 1 ? open.front()->infoText->Text() : std::string();
  }

  // Answers the one dialog on show once its cool-down has passed.
  void Answer(bool confirm) {
    const auto open = OpenDialogs();
    ASSERT_EQ(open.size(), 1u);
    PastCoolDown();
    Press(confirm ? *open.front()->confirmButton : *open.front()->cancelButton);
    Frames(1);
  }

  PermissionScript permissions;
};

}  // namespace PhotoTest
