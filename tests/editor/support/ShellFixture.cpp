// The shell's test fixture, built into this program too: the editor scene
// runs in the same scene flow as the shell's own tests.
#include "shell/support/ShellFixture.cpp"  // NOLINT(bugprone-suspicious-include)
