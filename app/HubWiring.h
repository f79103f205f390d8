// Hands the hub what the program puts together: the editor's project opening.
#pragma once

void InstallHubServices();
