// A main toolbar without a main window: an action for every button the
// toolbar can hold, and a window of the test's own for the contextual
// toolbar's area, dock side, auto-hide, theme view and measurement tools.
#pragma once

#include "ButtonColumn.h"
#include "DragableToolButton.h"
#include "DragableWidgetAction.h"
#include "IMainToolBarWindow.h"
#include "MainToolBar.h"
#include "OvlSeparatorModel.h"
#include "OvlToolbarModel.h"

#include <QAction>
#include <QLayout>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <ostream>
#include <vector>

class FakeToolBarWindow : public IMainToolBarWindow
{
public:
    QWidget* whiteboardView() override { return whiteboard; }
    QWidget* themeView() override { return theme; }
    void contextualToolbarUpdated() override { ++themeUpdates; }
    bool isMainToolBarAtBottom() override { return atBottom; }
    bool isAutoHideContextualToolbarOn() override { return autoHide; }
    bool isActiveWindow() override { return active; }
    void insertMeasurementTool(int which) override { inserted.push_back(which); }

    QWidget* whiteboard = nullptr;
    QWidget* theme = nullptr;
    int themeUpdates = 0;
    bool atBottom = false;
    bool autoHide = true;
    bool active = true;
    std::vector<int> inserted;
};

// The actions a main window makes for the toolbar, one per button of the
// full list, named after its identifier.
class ToolbarActions
{
public:
    ToolbarActions()
    {
        const boost::shared_ptr<OvlToolbarModel> all = MainToolBar::GenerateFullToolbarButtonList();
        for (const boost::shared_ptr<OvlWidgetModel>& widget : *all->Widgets()) {
            auto* action = new DragableWidgetAction(QString(widget->GetId()), &owner);
            map.SetAt(widget->GetId(), action);
        }
    }

    QAction* action(const CAtlString& id)
    {
        QObject* object = nullptr;
        return map.Lookup(id, object) ? qobject_cast<QAction*>(object) : nullptr;
    }

    QObject owner;
    CAtlMap<CAtlString, QObject*> map;
};

// QStringLists print as their text.
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '"' << list.join(QStringLiteral(" ")).toStdString() << '"';
}
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The toolbar's items in screen order: each button's identifier (as its
// action's text), "|" for a fixed separator and "~" for a stretching one.
inline QStringList screenOrder(MainToolBar& toolbar)
{
    QStringList items;
    QLayout* layout = toolbar.layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        if (DadaruToolbar::isSeparator(widget)) {
            items << (widget->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding ? "~" : "|");
            continue;
        }
        auto* column = qobject_cast<ButtonColumn*>(widget);
        for (int k = 0; column && k < ButtonColumn::MAX_ITEMS; ++k)
            if (DragableToolButton* button = column->buttonAtIndex(k))
                if (button->defaultAction())
                    items << button->defaultAction()->text();
    }
    return items;
}

// The toolbar model's children: identifiers, and separators as "|" or "~"
// by their width.
inline QStringList modelOrder(const boost::shared_ptr<OvlToolbarModel>& model)
{
    QStringList items;
    for (const boost::shared_ptr<OvlWidgetModel>& widget : *model->Widgets()) {
        if (boost::dynamic_pointer_cast<OvlSeparatorModel>(widget))
            items << (widget->GetWidth() > 0.9f && widget->GetWidth() < 1.0f ? "~" : "|");
        else
            items << QString(widget->GetId());
    }
    return items;
}
