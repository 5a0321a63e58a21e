#pragma once
// Installs the real Qt message boxes behind the dialog seam (the program's main()).
void InstallQtDialogs();
