// The list item of a mailbox message: the title, the sender and the short
// date as plain text, the unread, read and unclaimed-rewards marks, and the
// selection colours of its background and image. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "foundation/TypeName.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/FrontEndShelfViews.h"

namespace TambleEngine::GraphicalInterface {

class MessageInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::MessageInterface>();
  static constexpr Platform::UI::Color selectedBackground{145.0f / 255.0f, 223.0f / 255.0f, 246.0f / 255.0f, 1.0f};
  static constexpr Platform::UI::Color unselectedBackground{253.0f / 255.0f, 222.0f / 255.0f, 172.0f / 255.0f, 1.0f};
  static constexpr Platform::UI::Color selectedImage{108.0f / 255.0f, 148.0f / 255.0f, 171.0f / 255.0f, 1.0f};
  static constexpr Platform::UI::Color unselectedImage{252.0f / 255.0f, 207.0f / 255.0f, 114.0f / 255.0f, 1.0f};

  std::string ClassName() const override { return className; }

  // Title, short date, the sender only when there is one; then the read and
  // unclaimed-rewards marks.
  virtual void Set(std::shared_ptr<const MailboxMessageView> shown);
  virtual void SetRead(bool isRead);
  virtual void SetHasUnclaimedRewards(bool unclaimed);
  virtual void SetCurrentlySelected(bool selected);

  // The local date and time in a strftime form as the device's culture writes it.
  static std::string CultureDate(std::int64_t secondsSinceEpoch, const char* format);
  // The date as the device's culture writes it short ("%x").
  static std::string ShortDate(std::int64_t secondsSinceEpoch) { return CultureDate(secondsSinceEpoch, "%x"); }
  // The item drawn in code: a paper strip with an envelope, its texts and marks.
  static MessageInterface& Build(Platform::Engine::SceneObject& parent, const std::string& name);

  // --- Authored data ---
  std::shared_ptr<const MailboxMessageView> message;
  Platform::Engine::SceneObject* isUnreadReadIndication = nullptr;
  Platform::Engine::SceneObject* isReadIndication = nullptr;
  Platform::Engine::SceneObject* unclaimedRewardIndication = nullptr;
  Platform::UI::Label* titleText = nullptr;
  Platform::UI::Label* authorText = nullptr;
  Platform::UI::Label* dateText = nullptr;
  Platform::UI::Image* selectedIndicationBackground = nullptr;
  Platform::UI::Image* selectedIndicationImage = nullptr;
};

}  // namespace TambleEngine::GraphicalInterface
