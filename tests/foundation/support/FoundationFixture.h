// The engine fixture plus the foundation's log (written to the test
// program's own data folder), a fresh minimal error dialog factory, the
// running state of the fatal-error front, and online services of the
// test's choice (the local stand-in, signed in, unless the test installs
// another).
#pragma once

#include <memory>
#include <string>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/LocalOnlineServices.h"
#include "foundation/MinimalErrorDialog.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "support/EngineFixture.h"
#include "foundation/support/FakeOnlineServices.h"

class FoundationFixture : public EngineFixture {
protected:
  void SetUp() override {
    using namespace TambleEngine;
    EngineFixture::SetUp();
    Platform::Engine::Log::SetConsoleEcho(false);
    Debug::Initialize();
    ErrorHandler::ErrorExceptionInterface::ResetForTests();
    auto dialogs = std::make_unique<ErrorHandler::MinimalErrorDialogFactory>();
    dialogs_ = dialogs.get();
    ErrorHandler::ErrorExceptionInterface::SetDialogFactory(std::move(dialogs));
    auto local = std::make_unique<LocalOnlineServices>();
    local->SignInAsGuest();
    OnlineServices::Install(std::move(local));
  }

  void TearDown() override {
    FinishUploads();
    TambleEngine::ErrorHandler::ErrorExceptionInterface::ResetForTests();
    EngineFixture::TearDown();
    Platform::Engine::Log::SetConsoleEcho(true);
  }

  // Runs frames of 0.1 s until no log upload is running (bounded).
  static void FinishUploads() {
    for (int i = 0; i < 5000 && TambleEngine::Debug::IsUploading(); ++i) Frames(1, 0.1);
  }

  FakeOnlineServices& InstallFake() {
    auto fake = std::make_unique<FakeOnlineServices>();
    FakeOnlineServices& installed = *fake;
    TambleEngine::OnlineServices::Install(std::move(fake));
    return installed;
  }

  static std::string LogText() {
    return Platform::Engine::AtomicFile::Read(TambleEngine::Debug::LogFilePath()).value_or("");
  }

  TambleEngine::ErrorHandler::MinimalErrorDialogFactory* dialogs_ = nullptr;
};
