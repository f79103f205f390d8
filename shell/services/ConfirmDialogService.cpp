/*
 * Routes confirm questions to the installed service, with a default that logs a warning and
 * cancels, so callers get their answer even with no dialog.
 */
#include "shell/services/ConfirmDialogService.h"

#include "foundation/Debug.h"
#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

class NoDialogs final : public ConfirmDialogService {
public:
  void Show(const std::string& templateName, const std::string&, Utility::ActionDelegate,
            Utility::ActionDelegate onCancel) override {
    Debug::LogWarning("TambleEngine.GraphicalInterface.ConfirmDialogService.Show: No dialogs are installed, " +
                      templateName + " is answered with cancel.");
    // The answer comes before Show returns, so a caller must have its state ready before asking.
    onCancel();
  }
};

ServiceSlot<ConfirmDialogService>& Slot() { return SlotWithDefault<ConfirmDialogService, NoDialogs>(); }

}  // namespace

ConfirmDialogService& ConfirmDialogService::Current() { return Slot().Get(); }
// The replaced service is destroyed here, which ends references taken from Current.
void ConfirmDialogService::Install(std::unique_ptr<ConfirmDialogService> service) { Slot().Set(std::move(service)); }

}  // namespace TambleEngine::GraphicalInterface
