#pragma once
// Every built-in picture of the skin, drawn from scratch.
#include <QImage>

namespace Skin {
QImage BGMain();      // 600 x 450: banner, page surface, footer
QImage FrameBG();     // 600 x 323: the page surface
QImage BtnFace(int state); // 85 x 21; 0 normal, 1 mouse over, 2 pressed
QImage BGProgress();  // 190 x 50
QImage Tutorial();    // 516 x 270
QImage Tutorial2();   // 553 x 240
QImage BGAutorun();   // 600 x 450
// Launcher buttons (197 wide), `hot` for the mouse-over and pressed face.
// kind: 0 setup wizard, 1 user guide, 2 product registration, 3 exit.
QImage LauncherButton(int kind, int height, bool hot);
// Launcher sub-entries (190 wide): 0 user guide, 1 quick installation guide.
QImage LauncherSubEntry(int kind, int height, bool hot);
// Survey list icons, index 0 to 8.
QImage SurveyIcon(int index);
// The program's menu icon, size x size with transparent corners.
QImage AppIcon(int size);
}

namespace Skin {
// The address control's two looks, 116 x 21: white boxes on a framed field
// with the dots between them (enabled), the same in silver (disabled).
QImage AddressBoxLook(bool enabled);
// The mode selection page's small set-up pictures on white, 150 x 84:
// the device cabled to a router serving laptops, or to a console and
// joining an access point.
QImage ModeSetup(bool client);
}
