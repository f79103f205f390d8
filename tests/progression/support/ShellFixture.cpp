// The shell's test fixture, built into this program too: the catalog runs
// its loads and builds on the shell's routine services.
#include "shell/support/ShellFixture.cpp"  // NOLINT(bugprone-suspicious-include)
