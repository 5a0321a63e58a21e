#pragma once
// The common frame of the wireless pages: skin background, one white group
// box and the Exit, Back and Next buttons. Exit and Back post their command;
// Next runs the page's own BtnNextClick, which posts forward when it is done.
#include "InputChecks.h"
#include "TFrameBase.h"

class QComboBox;
class QLineEdit;

class TFrameBoxPage : public TFrameBase {
    Q_OBJECT
public:
    TFrameBoxPage(QWidget* parent, const char* boxName, const QString& boxCaption);

    void LoadLayout() override;
    virtual void BtnNextClick() = 0;

    TImage* ImgBG;
    QGroupBox* GBox;
    TTrifaceBtn* BtnExit;
    TTrifaceBtn* BtnBack;
    TTrifaceBtn* BtnNext;

protected:
    // A right-aligned caption before a box of the group, 16 pixels high.
    QLabel* AddCaption(const char* name, const QString& caption, int left, int top, int width = 121);
    QComboBox* AddDropDown(const char* name, int left, int top, int width);
    QLineEdit* AddEdit(const char* name, int left, int top, int width, int maxLength);
    // Drop-down items carry a code; the label comes from [String] through g_Var.
    static void AddCodeItem(QComboBox* combo, const QString& text, int code);
    // The code of the selected item, or `none` when nothing is selected.
    static int SelectedCode(const QComboBox* combo, int none);
    // Message box from [Message], then the focus back in the box: the user stays.
    static void Refuse(QWidget* edit, const MessageRef& message);
};
