/*
 * A checked cast: a null or merely play-time blueprint gives null.
 */
#include "editing/Instance.h"

#include "editing/Blueprint.h"

namespace TambleEngine::Edit {

Blueprint* Instance::GetEditBlueprint() const { return dynamic_cast<Blueprint*>(GetBlueprint()); }

}  // namespace TambleEngine::Edit
