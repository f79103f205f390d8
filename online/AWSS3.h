// The storage transfers of the player's files; its operations come with the
// storage work. Made on the identity's credentials by the service set-up.
#pragma once

namespace TambleEngine::Network {

class AWSS3 {};

}  // namespace TambleEngine::Network
