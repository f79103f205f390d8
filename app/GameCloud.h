// The cloud's own code as the embedded cloud runs it for the game: every
// function and grant rule, and the tables and shipped content they keep.
// The program and the tests that play against the whole cloud share it.
#pragma once

#include <filesystem>
#include <memory>

#include "cloud_functions/FunctionRegistry.h"
#include "platform/cloud/local/LocalCloudServer.h"

namespace TambleApp {

std::shared_ptr<CloudFunctions::FunctionRegistry> GameCloudFunctions();
// Declares the functions' tables and publishes the contests' pictures and
// the story levels that come with the game in `assets`. The publishing is
// queued on the cloud thread: whatever reaches the cloud afterwards finds it done.
void PrepareGameCloud(Platform::Cloud::Local::LocalCloudServer& server, const std::filesystem::path& assets);

}  // namespace TambleApp
