#pragma once
// The report list look the device and access-point pages share: grid
// lines, whole-row single selection, no editing, and the selection still
// shown while the list has no focus.
class QTreeWidget;

void ApplyReportStyle(QTreeWidget* list);
