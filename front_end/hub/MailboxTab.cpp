/*
 * Runs the mailbox page over a message list that the whole class shares, so the list can be
 * fetched and asked about without a page. A request queues a listener and starts a fetch unless
 * one is running or the list is current; the answer replaces the list and runs the queued
 * listeners once. The page's own listener fills the shelf and selects its first message, which
 * marks it read and shows it. Claims and deletions change the local list or record only after the
 * cloud agrees. Answers may arrive after the page is gone, so they test the lifetime token before
 * touching it.
 */
#include "front_end/hub/MailboxTab.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "front_end/hub/MailboxServices.h"
#include "front_end/hub/MenuChangeEvent.h"
#include "online/CloudFailures.h"
#include "platform/ui/Localization.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "progression/Currency/CurrencyManager.h"
#include "progression/Database/CatalogDatabase.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/services/ConfirmDialogService.h"
#include "widgets/DialogTemplates.h"
#include "widgets/MessageInterface.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

// True from the start of a fetch until either of its answers; it keeps a second fetch from
// starting meanwhile.
bool MailboxTab::isUpdatingMessages = false;
// Set only by a successful fetch and cleared when the application's pause state changes, which
// makes the next request fetch again.
bool MailboxTab::hasUpdatedMessages = false;
// The shelf's items point at these same records, so a change to a message here is seen by the
// shelf, and records can be matched by address.
std::shared_ptr<MailboxTab::MessageList> MailboxTab::currentMessageList = std::make_shared<MailboxTab::MessageList>();
std::vector<MailboxTab::UpdatedListener> MailboxTab::onUpdatedMessages;
// Ids of claims the cloud has not answered yet. Shared by the class, so a page built anew cannot
// send the same claim twice.
std::set<std::string> MailboxTab::claimsInFlight;

namespace {

using Loading = LoadingScreenManager;

// Null when there is no page to be had; the class-wide fetch runs without one, so its callers test
// the result.
MailboxTab* Page() { return UIHandler::TryGetUIObject<MailboxTab>(); }

// Reported as an error dialog, without quitting, wrapping the cause.
void ReportFailure(const std::string& text, const std::exception& cause) {
  // WrappedException is given only the text, so the failure is thrown again and the wrapper is
  // built while that exception is being handled.
  try {
    throw std::runtime_error(TambleEngine::Network::FailureText(cause));
  } catch (const std::exception&) {
    const ErrorHandler::WrappedException wrapped(text);
    ErrorHandler::ErrorExceptionInterface::DoException(wrapped, false);
  }
}

void SetObjectActive(Platform::Engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// --- The view ---

std::string MailboxTab::MessageGraphic::LongDate(MailboxMessage::TimePoint time) {
  // Passes the raw tick count, so the tick length of TimePoint must stay the one that CultureDate
  // reads.
  return MessageInterface::CultureDate(time.time_since_epoch().count(), "%A, %e %B %Y");
}

// Starts by hiding the claim button and every reward tile, so each early return leaves none over
// from the message shown before. Null blanks the texts and hides the whole view.
void MailboxTab::MessageGraphic::ShowMessage(const MailboxMessage* message, std::function<void()> claimAction) {
  if (claimButton) claimButton->GetSceneObject().SetActive(false);
  for (RewardInterface* tile : claimableRewardShowers)
    if (tile) tile->GetSceneObject().SetActive(false);
  const auto setText = [](Platform::UI::Label* label, const std::string& text) {
    if (label) label->SetText(text);
  };
  if (!message) {
    for (Platform::UI::Label* label : {titleText, authorNameText, dateText, bodyText}) setText(label, "");
    if (rootInterface && rootInterface->GetSceneObject().ActiveSelf()) rootInterface->GetSceneObject().SetActive(false);
    return;
  }
  if (claimButton && claimAction) claimButton->SetOnClick(std::move(claimAction));
  // The enter effect plays only when the view was hidden; moving from one message to another just
  // swaps the texts.
  if (rootInterface && !rootInterface->GetSceneObject().ActiveSelf()) {
    rootInterface->GetSceneObject().SetActive(true);
    rootInterface->OnEnterEffect(viewTransitionTime, false, {}, nullptr);
  }
  setText(titleText, message->title);
  setText(authorNameText, message->fromUsername);
  setText(dateText, LongDate(message->sentOn));
  setText(bodyText, message->text);
  if (message->redeemed || message->rewards.empty()) return;
  if (claimButton) claimButton->GetSceneObject().SetActive(true);
  claimableItems.clear();
  // Rewards whose key gives no inventory item are left out, and the rest close up. With three
  // rewards of which the second is unknown, tiles 0 and 1 show the first and third, and later
  // tiles stay hidden. Items beyond the number of tiles are not displayed.
  for (const auto& [key, amount] : message->rewards) {
    auto item = std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(key));
    if (item) claimableItems.emplace_back(std::move(item), amount);
  }
  for (std::size_t i = 0; i < claimableRewardShowers.size(); ++i) {
    RewardInterface* tile = claimableRewardShowers[i];
    if (!tile) continue;
    const bool shown = i < claimableItems.size();
    tile->GetSceneObject().SetActive(shown);
    if (shown) tile->Set(claimableItems[i].first, claimableItems[i].second, false, "");
  }
}

// --- Class-wide state ---

void MailboxTab::OnUpdatedMessages(std::vector<UpdatedListener> listeners) {
  onUpdatedMessages = std::move(listeners);
  TryUpdateMessages();
  TryInvokeOnUpdatedMessage();
}

// Hands over a copy of the waiting listeners plus the new one, because OnUpdatedMessages would
// otherwise drop those still waiting.
void MailboxTab::AddOnUpdatedMessages(UpdatedListener listener) {
  std::vector<UpdatedListener> listeners = onUpdatedMessages;
  listeners.push_back(std::move(listener));
  OnUpdatedMessages(std::move(listeners));
}

void MailboxTab::TryUpdateMessages() {
  if (MailboxTab* page = Page()) page->SetLoadingIndication(false);
  if (isUpdatingMessages || hasUpdatedMessages) return;
  if (MailboxTab* page = Page()) page->SetLoadingIndication(true);
  // Set before the request, so that an answer arriving inside GetMessages can clear it again.
  isUpdatingMessages = true;
  MailboxServices::Current().GetMessages(
      [](std::vector<MailboxServices::Json> objects) {
        auto messages = std::make_shared<MessageList>();
        for (const auto& object : objects)
          if (auto message = MailboxMessage::SetData(object)) messages->push_back(std::move(message));
        // Both flags and the list must be in place before the listeners run:
        // TryInvokeOnUpdatedMessage returns early while the flags say otherwise, and the listeners
        // read the new list. On failure hasUpdatedMessages stays as it was and the listeners stay
        // queued for a later fetch.
        isUpdatingMessages = false;
        hasUpdatedMessages = true;
        currentMessageList = std::move(messages);
        TryInvokeOnUpdatedMessage();
        if (MailboxTab* page = Page()) page->SetLoadingIndication(false);
      },
      [](const std::exception& failure) {
        // The fetch has ended: the next request may try again.
        isUpdatingMessages = false;
        if (MailboxTab* page = Page()) page->SetLoadingIndication(false);
        ErrorHandler::ErrorExceptionInterface::DoException(failure, false);
      });
}

void MailboxTab::TryInvokeOnUpdatedMessage() {
  if (isUpdatingMessages || !hasUpdatedMessages) return;
  if (!currentMessageList) {
    Debug::LogError(std::string(fullClassName) + nullListError);
    return;
  }
  if (onUpdatedMessages.empty()) return;
  // Worked out once before any listener runs, since the page's listener marks the first message
  // read and would change the answer for those after it.
  const bool answer = NeedsAttention(*currentMessageList);
  // Listeners are one-shot, and one may subscribe again while it runs.
  const std::vector<UpdatedListener> listeners = std::exchange(onUpdatedMessages, {});
  for (const UpdatedListener& listener : listeners)
    if (listener) listener(answer);
}

// A read message still counts while its rewards are unclaimed; an empty list gives false.
bool MailboxTab::NeedsAttention(const MessageList& messages) {
  return std::any_of(messages.begin(), messages.end(),
                     [](const MessagePtr& m) { return m && (!m->read || HasUnclaimedRewards(*m)); });
}

void MailboxTab::ResetForTests() {
  isUpdatingMessages = false;
  hasUpdatedMessages = false;
  currentMessageList = std::make_shared<MessageList>();
  onUpdatedMessages.clear();
  claimsInFlight.clear();
}

// --- The page ---

void MailboxTab::SetLoadingIndication(bool shown) const { SetObjectActive(loadingIndication, shown); }

// Asks for the messages already here, so the list may be ready by the time the page is entered.
void MailboxTab::OnInitPage() {
  UIObject::OnInitPage();
  TryUpdateMessages();
  if (messageShelf) {
    messageShelf->SetPointerUp([this](const std::shared_ptr<Shelf::BaseContent>& item) {
      MessageSelected(std::dynamic_pointer_cast<Shelf::MessageContent>(item));
    });
  }
  if (deleteMessageButton) deleteMessageButton->SetOnClick([this] { DeleteCurrentMessage(); });
  if (closeButton) closeButton->SetOnClick([this] { Back(); });
}

void MailboxTab::OnEnter() {
  UIObject::OnEnter();
  SetObjectActive(noMailIndication, false);
  // Clears the last visit's message before the shelf is filled. With a current list UpdateShelf
  // selects the first message before it returns, and clearing afterwards would drop that
  // selection.
  ShowMessage(nullptr);
  UpdateShelf();
  std::int32_t read = 0;
  std::int32_t unread = 0;
  if (currentMessageList)
    for (const MessagePtr& message : *currentMessageList) (message && message->read ? read : unread) += 1;
  MenuChangeEvent::Send(
      MenuChangeEvent::changedTo, "MailBox",
      {{"had_notification", unread > 0}, {"messages_read_num", read}, {"messages_unread_num", unread}});
}

// Pausing and resuming both mark the list as out of date. The old messages stay in place until the
// next request brings new ones.
void MailboxTab::OnApplicationPauseChanged(bool) { hasUpdatedMessages = false; }

// Empties the shelf, then refills it from a listener that runs at once when the list is current or
// else when the fetch ends. The no-mail sign shows beforehand only if a finished fetch is known to
// have found nothing.
void MailboxTab::UpdateShelf() {
  if (messageShelf) {
    messageShelf->SetShelfName(shelfName);
    messageShelf->SetBaseContentList({}, shelfName);
  }
  SetObjectActive(noMailIndication,
                  hasUpdatedMessages && !isUpdatingMessages && currentMessageList && currentMessageList->empty());
  // Tells this refill from later ones. Two calls during one fetch queue listeners numbered, say, 4
  // and 5; when the answer comes searchID is 5, so the first gives up and the shelf is filled
  // once.
  const std::int32_t search = ++searchID;
  std::weak_ptr<int> alive = lifetime;
  AddOnUpdatedMessages([this, search, alive](bool) {
    // The token must be tested first: the listener waits in a static list that can outlive the
    // page, and the other tests already touch the page.
    if (alive.expired() || UIObject::CurrentUIObject() != this || searchID != search) return;
    std::vector<std::shared_ptr<Shelf::MessageContent>> items;
    if (currentMessageList)
      for (const MessagePtr& message : *currentMessageList)
        if (message) items.push_back(std::make_shared<Shelf::MessageContent>(std::make_shared<ShownMessage>(message)));
    Shelf::StableSort(
        items, [](const auto& a, const auto& b) { return Shelf::SortingModeChiliConnectMessageContent(*a, *b); });
    if (items.empty()) {
      ShowMessage(nullptr);
    } else if (messageShelf) {
      messageShelf->SetBaseContents(items, "");
      MessageSelected(items.front());
    }
    SetObjectActive(noMailIndication, items.empty());
    if (messageShelf) messageShelf->GetSceneObject().SetActive(true);
  });
}

// Matches by the record's address, not by id. After a new fetch an older record finds nothing even
// if its id is still listed, so callers must accept null.
std::shared_ptr<Shelf::MessageContent> MailboxTab::ContentOf(const MailboxMessage& message) const {
  if (!messageShelf) return nullptr;
  for (const auto& base : messageShelf->GetBaseContents()) {
    auto content = std::dynamic_pointer_cast<Shelf::MessageContent>(base);
    const auto* shown = content ? dynamic_cast<const ShownMessage*>(content->message.get()) : nullptr;
    if (shown && shown->record.get() == &message) return content;
  }
  return nullptr;
}

// Unmarks every item before marking the chosen one, so at most one is highlighted. Null only
// clears the highlight.
void MailboxTab::MessageSelected(const std::shared_ptr<Shelf::MessageContent>& content) {
  currContent = content;
  if (messageShelf)
    for (const auto& base : messageShelf->GetBaseContents())
      if (auto item = std::dynamic_pointer_cast<Shelf::MessageContent>(base)) item->SetCurrentlySelected(false);
  if (!content) return;
  content->SetCurrentlySelected(true);
  const auto* shown = dynamic_cast<const ShownMessage*>(content->message.get());
  if (!shown) return;
  const MessagePtr message = shown->record;
  // Must come before ShowMessage, which sets the local read flag itself; after it this test would
  // fail and the cloud would not be told.
  if (!message->read) {
    content->SetRead(true);
    // A failed mark is not retried: the next fetch shows the message unread again.
    MailboxServices::Current().ReadMessage(message->id, {}, [](const std::exception& failure) {
      Debug::LogWarning(std::string(fullClassName) + ": " + TambleEngine::Network::FailureText(failure));
    });
  }
  ShowMessage(message);
}

void MailboxTab::ShowMessage(const MessagePtr& message) {
  currMessage = message;
  if (message) message->read = true;
  if (deleteMessageButton) deleteMessageButton->GetSceneObject().SetActive(message != nullptr);
  std::weak_ptr<int> alive = lifetime;
  // The action claims whatever is current when the button is pressed, and does nothing once the
  // page is gone.
  messageGraphic.ShowMessage(message.get(), [this, alive] {
    if (!alive.expired()) ClaimCurrentMessage(true);
  });
  // The two methods call each other, but this ends here: MessageSelected returns on null before it
  // would show anything.
  if (!message) MessageSelected(nullptr);
}

void MailboxTab::ClaimCurrentMessage(bool unselect) { Claim(currMessage, unselect, {}); }

// Claims a message's rewards from the cloud. The button passes unselect so the view closes after
// either answer; deletion passes false and continues in afterClaim, which runs only after a
// successful claim with the page still there.
void MailboxTab::Claim(const MessagePtr& message, bool unselect, std::function<void()> afterClaim) {
  if (!message || message->redeemed) return;
  // A second tap while the cloud has not answered would only be refused.
  if (!claimsInFlight.insert(message->id).second) return;
  Loading::BeginLoading(claimingText, Loading::LoadingType::POPUPSCREEN, true, 0.0f, true);
  std::weak_ptr<int> alive = lifetime;
  MailboxServices::Current().ClaimMessageRewards(
      message->ToJson(),
      [this, alive, message, unselect, afterClaim](const MailboxServices::ItemAmounts& granted) {
        // Bookkeeping and the loading screen come before the lifetime test, since they concern
        // shared state and must be settled even without the page. The captured pointer keeps the
        // record alive if a fetch has replaced the list. The failure path also frees the id, so
        // the claim can be tried again.
        claimsInFlight.erase(message->id);
        // The cloud has marked it redeemed in the grant's own transaction.
        message->redeemed = true;
        message->read = true;
        Loading::EndLoading(Loading::EndLoadingType::ONLYOVERRIDEABLE);
        if (alive.expired()) return;
        if (auto content = ContentOf(*message)) content->SetHasUnclaimedRewards(false);
        std::vector<RewardServices::Reward> rewards;
        // Shows what the cloud granted rather than what the message listed; keys without an
        // inventory item are skipped.
        for (const auto& [key, amount] : granted) {
          auto item = std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(key));
          if (item) rewards.push_back({std::move(item), static_cast<int>(amount)});
        }
        MailboxServices::Current().ShowRewards(rewards, [this, alive, rewards] {
          // Tested again because the reward screen may finish after the page has gone.
          if (!alive.expired()) HandleCurrencyVisuals(rewards);
        });
        if (unselect) ShowMessage(nullptr);
        if (afterClaim) afterClaim();
      },
      [this, alive, message, unselect](const std::exception& failure) {
        claimsInFlight.erase(message->id);
        Loading::EndLoading(Loading::EndLoadingType::ONLYOVERRIDEABLE);
        ReportFailure(claimFailedText, failure);
        if (!alive.expired() && unselect) ShowMessage(nullptr);
      });
}

void MailboxTab::HandleCurrencyVisuals(const std::vector<RewardServices::Reward>& rewards) {
  const auto& tiles = messageGraphic.RewardInterfaces();
  std::size_t k = 0;
  for (const RewardServices::Reward& reward : rewards) {
    CurrencyManager::CurrencyType type{};
    if (!reward.inventoryItem || reward.itemAmount <= 0 ||
        !MailboxServices::Current().CurrencyOf(reward.inventoryItem->key, type))
      continue;
    if (k < tiles.size() && tiles[k]) {
      const auto spawn = Platform::UI::RectTransform::Of(tiles[k]->GetSceneObject()).Position();
      MailboxServices::Current().EmitCurrency(type, spawn, reward.itemAmount);
    }
    // Counts only the currency rewards, including those whose tile is missing. For an item that is
    // no currency followed by 50 of one that is, the 50 are emitted from tile 0.
    ++k;
  }
}

void MailboxTab::DeleteCurrentMessage() {
  // Keeps the message chosen at the tap, so a selection change while the dialog is open cannot
  // redirect the deletion.
  const MessagePtr message = currMessage;
  if (!message) return;
  // The dialog's text is markup; the title, another player's text, is shown as it is.
  const std::string text = Platform::UI::Localization::Instance().Translate(removePromptTerm) +
                           Platform::UI::RichText::Escape(message->title) + "?";
  std::weak_ptr<int> alive = lifetime;
  ConfirmDialogService::Current().Show(
      DialogTemplates::importantConfirmScreen, text,
      [this, alive, message] {
        if (alive.expired()) return;
        // Unclaimed rewards are claimed first; the message goes only once the cloud granted them.
        if (HasUnclaimedRewards(*message)) {
          // If a claim for this message is already under way, Claim returns without running the
          // follow-up and the message stays.
          Claim(message, false, [this, alive, message] {
            if (!alive.expired()) Remove(message);
          });
        } else {
          Remove(message);
        }
      },
      [] {});
}

// Deletes in the cloud first and locally only on success, so a failure leaves the list and the
// shelf as they were.
void MailboxTab::Remove(const MessagePtr& message) {
  std::weak_ptr<int> alive = lifetime;
  MailboxServices::Current().DeleteMessage(
      message->id,
      [this, alive, message] {
        auto found = currentMessageList ? std::find(currentMessageList->begin(), currentMessageList->end(), message)
                                        : MessageList::iterator{};
        // The null test comes first because the placeholder iterator must not be compared. A
        // record from a replaced list is not found either; that is logged, and the page is still
        // refreshed.
        if (!currentMessageList || found == currentMessageList->end()) {
          Debug::LogError(std::string(fullClassName) + missingLocallyError);
        } else {
          currentMessageList->erase(found);
        }
        if (alive.expired()) return;
        UpdateShelf();
        ShowMessage(nullptr);
      },
      [](const std::exception& failure) { ErrorHandler::ErrorExceptionInterface::DoException(failure, false); });
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu
