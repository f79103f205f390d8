/*
 * Passes a card's request for the small icon on to the contest's own texture fetch, and drops the
 * texture when the caller gave no callback.
 */
#include "front_end/contests/EventContestView.h"

#include <utility>

namespace TambleEngine::GraphicalInterface::Events {

void EventContestView::FetchSmallIcon(TextureCallback callback) const {
  event->OnTextureFetched(EventManager::Event::TextureType::SmallIcon,
                          [callback = std::move(callback)](const EventManager::Event::Texture& texture) {
                            if (callback) callback(texture);
                          });
}

}  // namespace TambleEngine::GraphicalInterface::Events
