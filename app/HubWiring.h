// Hands the hub what the program puts together: the editor's project opening,
// and the tab the editor asked the main menu to open on its return.
#pragma once

// The editor tutorial counts as finished unless told otherwise (--editor-tutorial).
void InstallHubServices(bool editorTutorialFinished = true);
// Before the main menu's scene is built: the editor's pending tab becomes the
// tab bar's next tab, and the editor's is cleared.
void TakeEditorsNextTab();
