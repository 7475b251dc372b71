// The side dock's properties tab: a column of group buttons, the container
// of the selected group below them and, when the configurator asks for it,
// the Save Tool Properties button; and the container of one group's
// editors, which stacks them top to bottom and scrolls when they do not
// fit. Both lay themselves out by hand.
#pragma once

#include <QMap>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include "IAnnotation4Base.h"
#include "AnnProp.h"
#include "AtlContainers.h"

class IPropertiesChangeNotifier;
class PropertiesTabItemView;
class QPushButton;

class PropertiesTabView : public QWidget
{
    Q_OBJECT
public:
    explicit PropertiesTabView(QWidget* parent);
    ~PropertiesTabView() override;

    // Labels the Save Tool Properties button, widening it about its centre.
    void Setup(QString text);

    QMap<QString, PropertiesTabItemView*>& propertyGroups() { return m_groups; }
    int numberOfPropertyGroups() const { return m_groups.size(); }
    QString& selectedPropertyGroup() { return m_selected; }

    // A registered container becomes a child of the view; the view never
    // deletes one itself.
    void addPropertyGroup(QString title, PropertiesTabItemView* view);
    void removePropertyGroup(QString title);
    void removeAllPropertyGroups();
    void setSelectedPropertyGroup(QString title);

    void setSaveToolSettingsVisible(bool visible);
    bool isSaveToolSettingsVisible() const { return m_saveVisible; }
    // A non-zero id records that property's vote; id 0 with false drops
    // every vote.
    void setSaveToolSettingsEnabled(bool enabled, PROPERTYID id);
    // Whether any vote is true.
    bool isSaveToolSettingsEnabled();

    void setSuppressLayout(bool suppress) { m_suppressLayout = suppress; }
    bool isSuppressingLayout() const { return m_suppressLayout; }

    void SetChangeNotifier(boost::shared_ptr<IPropertiesChangeNotifier>& notifier) { m_notifier = notifier; }

    void doLayout();
    // At least the width the shown group needs for its editors whole.
    QSize sizeHint() const override;

    const QVector<QPushButton*>& groupButtons() const { return m_buttons; }
    QPushButton* saveToolSettingsButton() const { return m_saveButton; }

signals:
    // The width the shown group needs changed: another group is shown, or
    // the shown one shows other editors.
    void shownWidthChanged();

public slots:
    void onSaveToolSettingsButtonPressed(bool checked);
    void onPropertiesTabButtonPressed1(bool);
    void onPropertiesTabButtonPressed2(bool);
    void onPropertiesTabButtonPressed3(bool);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void selectPressedButton();
    // Takes the shown group's need, telling when it changed.
    void followShownWidth();

    bool m_saveVisible = false;
    int m_shownWidth = 0;
    QPointer<PropertiesTabItemView> m_shown;
    bool m_saveEnabled = false;
    bool m_suppressLayout = false;
    QMap<QString, PropertiesTabItemView*> m_groups;
    QString m_selected;
    QVector<QPushButton*> m_buttons;
    QPushButton* m_saveButton;
    QPalette m_normalPalette;
    QPalette m_highlightPalette;
    boost::shared_ptr<IPropertiesChangeNotifier> m_notifier;
    CAtlMap<PROPERTYID, bool> m_votes;
};

class PropertiesTabItemView : public QWidget
{
    Q_OBJECT
public:
    explicit PropertiesTabItemView(QWidget* parent);
    ~PropertiesTabItemView() override;

    void setScrollIncrement(int increment) { m_scrollIncrement = increment; }
    int getScrollIncrement() const { return m_scrollIncrement; }
    void setSuppressLayout(bool suppress) { m_suppressLayout = suppress; }
    bool isSuppressingLayout() const { return m_suppressLayout; }

    void doLayout();
    // The width that shows each shown editor whole, margins included: an
    // editor never narrower than its least width, nor than what its own
    // controls, placed by hand, reach across it.
    int neededWidth() const;

    int contentHeight() const { return m_contentHeight; }
    int scrollOffset() const { return m_scrollOffset; }
    bool scrollButtonsShown() const { return m_scrollButtonsShown; }
    QPushButton* scrollUpButton() const { return m_scrollUp; }
    QPushButton* scrollDownButton() const { return m_scrollDown; }

signals:
    void neededWidthChanged();

public slots:
    void scrollUpPressed();
    void scrollDownPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The editors shown, top to bottom.
    QVector<QWidget*> shownEditors() const;

    bool m_suppressLayout = false;
    int m_neededWidth = 0;
    bool m_scrollButtonsShown = false;
    QPushButton* m_scrollUp;
    QPushButton* m_scrollDown;
    int m_contentHeight = 0;
    int m_scrollOffset = 0;
    int m_scrollIncrement = 150;
};

// Whether widget a lies higher than widget b.
bool yLocationLessThan(QObject const* a, QObject const* b);
