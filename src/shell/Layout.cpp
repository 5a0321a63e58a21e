/*
 * Lets the settings file override captions, positions, sizes and visibility across a widget tree.
 * ApplyCaptions and ApplyCtrlPos both walk children through ForEachOwned. A widget carrying the
 * owner property stops the walk: captions do not enter it, while positions recurse into it under a
 * combined section name. Small helpers for combo selection, list header height and focus sit
 * alongside.
 */
#include "Layout.h"
#include "IniFile.h"
#include "TextUtil.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QTreeWidget>
#include <QVariant>
#include <algorithm>
#include <functional>

// Stored as a dynamic Qt property. A widget never marked reads back an invalid QVariant, whose
// toBool is false.
static const char* const kOwnerProperty = "kvaComponentOwner";

void MarkComponentOwner(QWidget* widget) { widget->setProperty(kOwnerProperty, true); }

bool IsComponentOwner(const QWidget* widget) { return widget->property(kOwnerProperty).toBool(); }

// Visits the objects a container owns, in creation order, without entering
// inner owners (they are visited themselves, but not their contents).
static void ForEachOwned(QObject* container, const std::function<void(QObject*)>& visit)
{
    for (QObject* child : container->children()) {
        // The skip happens before recursion, so a qt_ child's own children are never visited
        // either.
        if (child->objectName().startsWith(QLatin1String("qt_")))
            continue; // Qt's own parts of a composite widget
        // An inner owner is visited first, so it still gets its own caption; only its contents are
        // skipped.
        visit(child);
        auto* w = qobject_cast<QWidget*>(child);
        const bool innerOwner = w && IsComponentOwner(w);
        if (!innerOwner)
            ForEachOwned(child, visit);
    }
}

// Callers pass the control's current text as the default, so a missing key leaves the caption as
// it is.
static QString Read(IniFile& ini, const QString& section, const QString& key, const QString& def)
{
    return ini.ReadString(section, key, def);
}

static void ApplyColumnCaptions(QTreeView* list, const QString& section, IniFile& ini)
{
    QAbstractItemModel* model = list->model();
    if (!model)
        return;
    for (int i = 0; i < model->columnCount(); ++i) {
        // For example, a list named ListDev gives the key ListDev_Col2 for its third column.
        const QString key = QStringLiteral("%1_Col%2").arg(list->objectName()).arg(i);
        const QString present = model->headerData(i, Qt::Horizontal).toString();
        const QString text = Read(ini, section, key, present);
        if (auto* tree = qobject_cast<QTreeWidget*>(list))
            tree->headerItem()->setText(i, text);
        else
            model->setHeaderData(i, Qt::Horizontal, text);
    }
}

static void ApplyCaption(QObject* object, const QString& section, IniFile& ini)
{
    const QString key = object->objectName();
    // Lookup is by name, so unnamed objects have no key and are left alone.
    if (key.isEmpty())
        return;
    // The first matching cast wins. The generic "caption" property is tried last, for widgets of
    // no listed kind.
    if (auto* label = qobject_cast<QLabel*>(object)) {
        label->setText(Read(ini, section, key, label->text()));
    } else if (auto* list = qobject_cast<QTreeView*>(object)) {
        ApplyColumnCaptions(list, section, ini);
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        button->setText(Read(ini, section, key, button->text()));
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        group->setTitle(PadCaption(Read(ini, section, key, group->title())));
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        action->setText(Read(ini, section, key, action->text()));
    } else if (object->isWidgetType()) {
        QVariant caption = object->property("caption");
        // An invalid variant means the widget has no such property, and it is then left untouched.
        if (caption.isValid())
            object->setProperty("caption", Read(ini, section, key, caption.toString()));
    }
}

void ApplyCaptions(QWidget* container, const QString& section, IniFile& ini)
{
    if (!container)
        return;
    // Only a named top-level window takes its title from its own name as key.
    if (container->isWindow() && !container->objectName().isEmpty())
        container->setWindowTitle(Read(ini, section, container->objectName(), container->windowTitle()));
    ForEachOwned(container, [&](QObject* object) { ApplyCaption(object, section, ini); });
}

static void ApplyVisible(QObject* object, const QString& section, IniFile& ini, bool present,
                         const std::function<void(bool)>& set)
{
    // Any nonzero integer means visible. The default mirrors the current state, so set runs only
    // on an actual change.
    const bool wanted = ini.ReadInteger(section, object->objectName(), present ? 1 : 0) != 0;
    if (wanted != present)
        set(wanted);
}

// Positions and sizes from the file stay within what a screen can show, so
// that no control takes memory for a giant picture and no rectangle overflows.
static constexpr int MaxCoordinate = 8192;

static void ApplyGeometry(QWidget* w, const QString& section, IniFile& ini)
{
    const QString text = ini.ReadString(section, w->objectName(), QString()).trimmed();
    if (text.isEmpty())
        return;
    // Up to four values are used, as left, top, width and height in that order. Fewer values
    // change only the leading parts and keep the rest of the current geometry.
    int v[16];
    const int found = qMin(ParseIntList(text, v, 16), 16);
    if (found == 0)
        return;
    const auto position = [](int value) { return std::clamp(value, -MaxCoordinate, MaxCoordinate); };
    const auto extent = [](int value) { return std::clamp(value, 0, MaxCoordinate); };
    QRect r = w->geometry();
    // moveLeft and moveTop shift without resizing. For example, the values 10, 20, -5 and 99999
    // give position (10,20), width 0 and height 8192.
    if (found > 0) r.moveLeft(position(v[0]));
    if (found > 1) r.moveTop(position(v[1]));
    if (found > 2) r.setWidth(extent(v[2]));
    if (found > 3) r.setHeight(extent(v[3]));
    w->setGeometry(r);
}

void ApplyCtrlPos(QWidget* control, const QString& name, IniFile& ini)
{
    if (!control)
        return;
    // An inner owner recurses with a joined name, such as FormMain_FrameDevList1. After that, the
    // inner owner is itself placed under the outer section.
    const QString posSection = name + QStringLiteral("_CtrlPos");
    const QString visSection = name + QStringLiteral("_Visible");
    ForEachOwned(control, [&](QObject* object) {
        if (object->objectName().isEmpty())
            return;
        if (auto* action = qobject_cast<QAction*>(object)) {
            // Actions have no geometry, only visibility.
            ApplyVisible(action, visSection, ini, action->isVisible(), [action](bool on) { action->setVisible(on); });
            return;
        }
        auto* w = qobject_cast<QWidget*>(object);
        if (!w)
            return;
        if (IsComponentOwner(w))
            ApplyCtrlPos(w, QStringLiteral("%1_%2").arg(name, w->objectName()), ini);
        ApplyGeometry(w, posSection, ini);
        // isHidden is used rather than isVisible because isVisible is false for every child while
        // its window is not shown yet.
        ApplyVisible(w, visSection, ini, !w->isHidden(), [w](bool on) { w->setVisible(on); });
    });
}

// Items whose data does not convert to int are skipped through ok. When no item matches, the
// selection stays as it was and the result is false.
bool SelectComboByCode(QComboBox* combo, int code)
{
    for (int i = 0; i < combo->count(); ++i) {
        bool ok = false;
        if (combo->itemData(i).toInt(&ok) == code && ok) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

int ListHeaderHeight(QTreeView* list)
{
    QHeaderView* header = list->header();
    if (!header)
        return 0;
    // A hidden header reports its size hint instead of its current height.
    return header->isVisible() ? header->height() : header->sizeHint().height();
}

void FocusEdit(QWidget* edit)
{
    if (!edit)
        return;
    QWidget* window = edit->window();
    // Focus is set only when the edit can actually take it; otherwise the call does nothing.
    if (window && window->isVisible() && edit->isEnabled() && edit->focusPolicy() != Qt::NoFocus)
        edit->setFocus();
}
