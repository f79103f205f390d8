// The shell's test fixture, built into this program too: the hub's pages run
// in the same scene flow as the shell's own UI tests.
#include "shell/support/ShellFixture.cpp"  // NOLINT(bugprone-suspicious-include)
