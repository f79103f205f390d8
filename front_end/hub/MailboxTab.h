// The mailbox page: the player's messages from the cloud in a list, one
// message with its rewards in the view, claiming and deleting by the
// message's id. The cloud owns the mailbox: a message is marked redeemed,
// its rewards shown and its particles flown only once the cloud answered the
// claim with what it granted; a failed claim keeps the message as it was,
// and a message with unclaimed rewards is deleted only after its claim. The
// class-wide state (the fetched list and its listeners) also answers the
// home page's question whether the mailbox needs attention. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/rewards/RewardInterface.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "progression/Items/InventoryItem.h"
#include "progression/MailboxMessage.h"
#include "progression/RewardServices.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/FrontEndShelfItems.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class MailboxTab : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::MainMenu::MailboxTab>();
  static constexpr const char* shelfName = "ChilliconnectMsgShelf";
  static constexpr const char* claimingText = "Claiming rewards for you!";
  static constexpr const char* claimFailedText = "Failed claiming reward.";
  static constexpr const char* removePromptTerm = "Social/PromptRemoveMessage";
  static constexpr const char* nullListError = ": Message list was null, something went wrong.";
  static constexpr const char* missingLocallyError = ": Removing message, but didn't find it locally.";
  static constexpr float viewTransitionTime = 0.2f;

  using MessagePtr = std::shared_ptr<MailboxMessage>;
  using MessageList = std::vector<MessagePtr>;
  using UpdatedListener = std::function<void(bool needsAttention)>;

  // The list item's view of a message record.
  class ShownMessage;

  // The view of one message.
  class MessageGraphic {
  public:
    BaseInterface* rootInterface = nullptr;
    Platform::UI::Label* titleText = nullptr;
    Platform::UI::Label* authorNameText = nullptr;
    Platform::UI::Label* dateText = nullptr;
    Platform::UI::Label* bodyText = nullptr;
    ButtonInterface* claimButton = nullptr;
    std::vector<RewardInterface*> claimableRewardShowers;
    std::vector<std::pair<std::shared_ptr<Items::InventoryItem>, int>> claimableItems;

    const std::vector<RewardInterface*>& RewardInterfaces() const { return claimableRewardShowers; }
    // None empties the view; the claim action is set when given.
    void ShowMessage(const MailboxMessage* message, std::function<void()> claimAction);
    // The date as the device's culture writes it long.
    static std::string LongDate(MailboxMessage::TimePoint time);
  };

  // --- Class-wide state, shared with the home page ---
  static bool isUpdatingMessages;
  static bool hasUpdatedMessages;
  static std::shared_ptr<MessageList> currentMessageList;
  static const std::vector<UpdatedListener>& OnUpdatedMessages() { return onUpdatedMessages; }
  // Stores the listeners, fetches when needed and answers when the list is there.
  static void OnUpdatedMessages(std::vector<UpdatedListener> listeners);
  // The listeners so far and this one.
  static void AddOnUpdatedMessages(UpdatedListener listener);
  static void TryUpdateMessages();
  static void TryInvokeOnUpdatedMessage();
  // Something unread, or rewards not yet claimed.
  static bool NeedsAttention(const MessageList& messages);
  static bool HasUnclaimedRewards(const MailboxMessage& message) {
    return !message.redeemed && !message.rewards.empty();
  }
  static void ResetForTests();

  // --- Set in the scene ---
  ClickShelf* messageShelf = nullptr;
  Platform::Engine::SceneObject* noMailIndication = nullptr;
  MessageGraphic messageGraphic;
  ButtonInterface* deleteMessageButton = nullptr;
  ButtonInterface* closeButton = nullptr;
  Platform::Engine::SceneObject* loadingIndication = nullptr;

  // --- State ---
  MessagePtr currMessage;
  std::shared_ptr<Shelf::MessageContent> currContent;
  std::int32_t searchID = 0;

  void UpdateShelf();
  void MessageSelected(const std::shared_ptr<Shelf::MessageContent>& content);
  void ShowMessage(const MessagePtr& message);
  void ClaimCurrentMessage(bool unselect);
  void HandleCurrencyVisuals(const std::vector<RewardServices::Reward>& rewards);
  void DeleteCurrentMessage();

protected:
  void OnInitPage() override;
  void OnEnter() override;
  // The engine's pause and resume: the next request fetches again.
  void OnApplicationPauseChanged(bool paused) override;

private:
  static std::vector<UpdatedListener> onUpdatedMessages;
  // The ids whose claim the cloud has not answered yet: a second tap waits.
  static std::set<std::string> claimsInFlight;

  void SetLoadingIndication(bool shown) const;
  // Claims and then runs `afterClaim`, only when the cloud granted.
  void Claim(const MessagePtr& message, bool unselect, std::function<void()> afterClaim);
  void Remove(const MessagePtr& message);
  std::shared_ptr<Shelf::MessageContent> ContentOf(const MailboxMessage& message) const;

  // Answers that arrive after the page is gone are dropped.
  std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

class MailboxTab::ShownMessage final : public MailboxMessageView {
public:
  explicit ShownMessage(MessagePtr shown) : record(std::move(shown)) {}
  const std::string& Title() const override { return record->title; }
  const std::string& FromUsername() const override { return record->fromUsername; }
  bool Read() const override { return record->read; }
  void SetRead(bool read) override { record->read = read; }
  bool Redeemed() const override { return record->redeemed; }
  bool HasRewards() const override { return !record->rewards.empty(); }
  std::int64_t SentOn() const override { return record->sentOn.time_since_epoch().count(); }

  MessagePtr record;
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
