// The shell's test fixture, built into this program too: the game's tutorial
// services are tried on a persistent host of the shell.
#include "shell/support/ShellFixture.cpp"  // NOLINT(bugprone-suspicious-include)
