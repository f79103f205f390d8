// The message queues of likes, plays and wins; its operations come with the
// queue work. Made on the identity's credentials by the service set-up.
#pragma once

namespace TambleEngine::Network {

class AWSSQS {};

}  // namespace TambleEngine::Network
