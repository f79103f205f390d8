// The minimal error dialog, until the UI's own replaces it: it logs its text
// and waits to be confirmed; the program confirms it on a key press or
// click, and without a display (autoConfirm) it confirms itself as soon as
// the confirm button would be shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/ErrorDialog.h"

namespace TambleEngine::ErrorHandler {

class MinimalErrorDialog final : public ErrorDialog, public std::enable_shared_from_this<MinimalErrorDialog> {
public:
  // Exit status of the program when a dialog quits it.
  static constexpr int quitExitCode = 1;

  MinimalErrorDialog(std::string text, bool autoConfirm);

  const std::string& Text() const { return text_; }
  float Progress() const { return progress_; }
  bool IsConfirmOffered() const { return progress_ >= 1.0f; }
  // Closes the dialog and runs its actions in the order added (the quit
  // action asks the application to quit). Nothing when already confirmed.
  void Confirm();

  bool IsOpen() const override { return open_; }
  void AddCallback(std::function<void()> callback) override;
  void AddQuitApplicationCallback() override;
  void UpdateGraphics(float progress) override;

private:
  std::string text_;
  bool autoConfirm_;
  bool open_ = true;
  float progress_ = 0.0f;
  std::vector<std::function<void()>> actions_;
};

class MinimalErrorDialogFactory final : public ErrorDialogFactory {
public:
  explicit MinimalErrorDialogFactory(bool autoConfirm = false) : autoConfirm_(autoConfirm) {}

  std::shared_ptr<ErrorDialog> FindOpenDialog() override { return OpenDialog(); }
  std::shared_ptr<ErrorDialog> Create(const std::exception& exception, bool quitApplication,
                                      std::function<void()> callback) override;
  // The newest open dialog, or null.
  std::shared_ptr<MinimalErrorDialog> OpenDialog();
  // Dialogs created so far.
  int CreatedCount() const { return created_; }

private:
  bool autoConfirm_;
  int created_ = 0;
  std::vector<std::shared_ptr<MinimalErrorDialog>> dialogs_;
};

}  // namespace TambleEngine::ErrorHandler
