#pragma once
// Registers every page class this library has with the wizard window's page
// registry. Start-up calls it before the wizard window is created.
void RegisterPages();
