#pragma once
// Captions, positions and visibility of every control, adjustable from the
// settings file. A window or page passes its own name; each control is found
// under its objectName.
//
// What counts as a control's "owner": the window or page it lies in. A widget
// marked with MarkComponentOwner (the pages, inner windows) owns its own
// controls: captions stop there, positions recurse under "<outer>_<inner>".
//
// Kinds with a caption: labels, check boxes, panels (widgets with a "caption"
// property), list views (column captions "<name>_Col<i>"), push buttons, radio
// buttons, group boxes (padded by PadCaption) and menu actions.
#include <QString>

class IniFile;
class QComboBox;
class QTreeView;
class QWidget;

void MarkComponentOwner(QWidget* widget);
bool IsComponentOwner(const QWidget* widget);

void ApplyCaptions(QWidget* container, const QString& section, IniFile& ini);
void ApplyCtrlPos(QWidget* control, const QString& name, IniFile& ini);

bool SelectComboByCode(QComboBox* combo, int code);
int ListHeaderHeight(QTreeView* list);
void FocusEdit(QWidget* edit);
