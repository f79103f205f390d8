// Random (version 4) UUIDs in their hyphenated 36-character lower-case form.
#pragma once

#include <string>

namespace Platform::Cloud {

std::string NewUuid();

}  // namespace Platform::Cloud
