// The edit-time blueprint: the editor sets and discards the resources it
// holds, and it follows their changes (handing a changed resource to its
// template object again and raising its own change, on which its instances
// rebuild). It also records whether the colour classes of its drawing have
// been sampled into its behaviour, stored as "sampled" with the Edit flag.
#pragma once

#include "level/Blueprint.h"

namespace TambleEngine::Edit {

class Blueprint : public Play::Blueprint {
public:
  using Play::Blueprint::Blueprint;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Blueprint"; }
  std::string_view ReferencerClassName() const override { return FullClassName(); }

  Json Serialize(BinaryCollection& collection, Flag flag) override;
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;

  // Holds the resource under the class's storage key in place of the one
  // held there (none: only discards). Refused for a class that is no resource
  // class and for a resource of another project.
  bool SetResource(Play::Resource* resource, Key type);
  // Lets go of the resource under the class's storage key; false when none.
  bool DiscardResource(Key type);
  // A held resource changed.
  void Update(Key changed);
  // A held resource is being removed from the project: it is discarded.
  void OnRemove(Play::ResourceHandle& handle) override;
  void Clear() override;

  bool IsSampled() const { return sampled; }

protected:
  // Listens to every held resource, then the run-time initialisation.
  Platform::Engine::Routine OnInitializeIE() override;

private:
  OnChangeDelegate UpdateListener() { return OnChangeDelegate::Of<&Blueprint::Update>(*this); }
  bool ComputeSampled(Key changed) const;

  bool sampled = false;
};

}  // namespace TambleEngine::Edit
