#pragma once
// The forms ask for "Tahoma" by name. Debian's fonts-wine ships it outside
// the system font folders, so the program registers it itself.
void RegisterFormFonts();
