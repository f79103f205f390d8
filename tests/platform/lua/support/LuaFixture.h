// Shared helpers of the interpreter tests: interpreters with the shipped
// modules and short ways to run code and read globals.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/lua/Interpreter.h"
#include "platform/lua/ModuleLibrary.h"

namespace LuaTest {

// The modules shipped under assets/lua, read once.
std::shared_ptr<const Platform::Lua::ModuleLibrary> ShippedModules();

std::unique_ptr<Platform::Lua::Interpreter> MakeInterpreter(const Platform::Lua::Limits& limits = {});

// Runs the code and expects it to succeed.
void RunOk(Platform::Lua::Interpreter& interpreter, std::string_view code);

double Number(Platform::Lua::Interpreter& interpreter, std::string_view global);
std::string Text(Platform::Lua::Interpreter& interpreter, std::string_view global);

}  // namespace LuaTest
