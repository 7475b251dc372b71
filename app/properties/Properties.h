// The application's side of the properties tab: writes each changed value
// into the selected objects, the text being edited or the current tool,
// answers the animation lists and runs the recorder's scripts; it also owns
// the tab's configurator and passes it the changes it must show.
#pragma once

#include <boost/shared_ptr.hpp>

#include "ComPtr.h"
#include "IPropertiesChangeNotifier.h"
#include "ToolTypes.h"

#include <QString>

class AnimationUIController;
class CPropertiesTab;
class CPropertiesTabConfigurator;
class IFoliosetDocument;
class IRichEditWrapper;

class CProperties : public IPropertiesChangeNotifier
{
public:
    CProperties();

    // The in-place editor's selection or format changed (an empty service
    // when no text is edited).
    void OnTextEditSelectionChange(CComPtr<IRichEditWrapper> const& service);

    // The application's document changed: edits and the tab follow the new one.
    void SetDocument(boost::shared_ptr<IFoliosetDocument> const& document);
    void OnCurrentToolChange(TOOL tool, POINTER_ID pointer);
    void RefreshPropTabLayout();

    void OnPropertyChanged(CAnnProp const& property, bool apply, boost::shared_ptr<CPropertiesTab> tab) override;
    void OnRunRubyScript(char const* script) override;
    void GetAvailableAnimations(CAtlArray<CAtlString>& names) override;
    void GetAvailableOptionsForAnimation(CAtlString animation, CAtlArray<CAtlString>& options) override;
    CAnnProp* PropertyForAnimation(CAtlString animation) override;
    CLongProp* PropertyForOption(CAtlString animation, CAtlString option) override;
    void OnSaveToolSettings() override;
    // Asks for an image file and makes the fill's texture of it; false when
    // none was chosen or the file is missing (said to the user).
    bool OnQueryBrush(eSDBrushType type, SDBrushConfigure& brush) override;
    // The properties window built its tab model: the configurator drives it.
    void SetPropertiesTab(boost::shared_ptr<CPropertiesTab>& tab) override;

    // The whiteboard view's in-place text editor; null when it has none.
    virtual CComPtr<IRichEditWrapper> GetEditingBox();
    AnimationUIController* GetAnimationUIController();

    const boost::shared_ptr<CPropertiesTabConfigurator>& configurator() const { return m_configurator; }

protected:
    // The image chooser and the missing-file warning; tests answer them.
    virtual QString AskForImageFile(const QString& caption, const QString& folder, const QString& filter);
    virtual void WarnFileNotFound();

private:
    HRESULT HandlePropertyChanged(CAnnProp const& property, bool flag1, bool flag2);
    // The tab shows what the current page's selection holds.
    void ShowCurrentValues();
    void HandleTextEditPropertyChanged(CAnnProp const& property);
    void UpdateSaveToolSettings(CAnnProp const& property, boost::shared_ptr<CPropertiesTab> const& tab);

    boost::shared_ptr<IFoliosetDocument> m_document;
    boost::shared_ptr<CPropertiesTabConfigurator> m_configurator;
    AnimationUIController* m_animations = nullptr;
};
