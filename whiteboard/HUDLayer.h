// The heads-up display layer: messages and images over the page that keep
// their size on screen at any zoom, and the page recorder's control bar
// (rewind, pause, play, stop, delete) with its recording indicator. The bar's
// buttons send page-recording actions through the document notifier; the
// layer hears those actions and turns them into recorder scripts, undoable
// changes of the page script and changes of its own display.
#pragma once

#include <deque>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "DocumentTypes.h"
#include "PageLayer.h"

class IDocumentUIState;
class IFoliosetDocument;
class IWhiteboardPageUtilities;

class CHUDLayer : public CPageLayer
{
public:
    // What a click on an item does; a plain event does nothing.
    class HUDEvent
    {
    public:
        virtual ~HUDEvent() {}
        virtual void Invoke(IWhiteboardPageUtilities* host);
        // Whether the item shows itself pressed, which also makes a press on
        // it the layer's own.
        virtual bool HasDownState() const { return false; }
    };

    // A recorder button: fires its page-recording action.
    class HUDRecorderEvent : public HUDEvent
    {
    public:
        explicit HUDRecorderEvent(PAGE_RECORDING_ACTION action) : m_action(action) {}
        void Invoke(IWhiteboardPageUtilities* host) override;
        bool HasDownState() const override { return m_action != 0; }
        PAGE_RECORDING_ACTION GetAction() const { return m_action; }

    private:
        PAGE_RECORDING_ACTION m_action;
    };

    // An item; its rectangle and offset are screen pixels at zoom 1.
    struct HUDObject {
        HUDObject(RectF rect_, float value_) : rect(rect_), value(value_) {}
        virtual ~HUDObject() {}
        // The rectangle in page units at the zoom.
        virtual RectF GetZoomedLocation(float zoom) const;

        RectF rect;
        float value;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        // 4: 50 pixels from the page's left edge; 5: centred on the page.
        int horizontalAnchor = 0;
        // 1: 50 pixels from the page's top; 3: 50 units above its bottom.
        int verticalAnchor = 0;
        bool visible = true;
        boost::shared_ptr<HUDEvent> event{new HUDEvent()};
    };

    struct HUDMessage : HUDObject {
        HUDMessage(CAtlString text_, RectF rect_, Color textColour_, Color shadowColour_, float fontSize_,
                   Color background_, float value_)
            : HUDObject(rect_, value_), text(text_), textColour(textColour_), shadowColour(shadowColour_),
              fontSize(fontSize_), background(background_)
        {
        }
        // A message on a visible background keeps its width in page units.
        RectF GetZoomedLocation(float zoom) const override;

        CAtlString text;
        Color textColour;
        Color shadowColour;
        float fontSize;
        Color background;
    };

    struct HUDImage : HUDObject {
        HUDImage(boost::shared_ptr<SDImage> image_, RectF rect_, float value_)
            : HUDObject(rect_, value_), image(image_), pressedImage(image_)
        {
        }

        boost::shared_ptr<SDImage> image;
        boost::shared_ptr<SDImage> pressedImage;
    };

    CHUDLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);
    ~CHUDLayer() override;

    void RefreshBackingStore(const Context& context, const tagRECT& rect) override;
    HRESULT OnSingleContactDown(const Context& context, WhiteboardPage::Contact const& contact) override;
    HRESULT OnSingleContactUp(const Context& context, WhiteboardPage::Contact const& contact) override;

    // Appends a visible message, repaints its place and answers its index.
    int DisplayMessage(CAtlString text, RectF rect, const Color& textColour, const Color& shadowColour,
                       float fontSize, const Color& background, float value);
    // Grey 30-point text with a light shadow and no background.
    int DisplayMessage(CAtlString text, RectF rect, float value);
    // Appends a visible image; a negative width or height takes the image's
    // own size. Answers its index.
    int DisplayImage(boost::shared_ptr<SDImage> image, RectF rect, float value);
    // An index out of range does nothing.
    void ShowText(int index, bool show);
    void ShowImage(int index, bool show);

    // Every image but the recording indicator.
    void ShowPageRecordingController(bool show);
    bool IsPageRecordingControllerVisible() const;

    void OnPageRecordingEvent(PAGE_RECORDING_ACTION action);
    void OnCurrentPageChanging(PAGE_ID oldPage, PAGE_ID newPage, bool dual);

    // The item's place in page units; empty for no item.
    RectF RectForItem(HUDObject const* item);
    void InvalidateRect(RectF const& rect);
    // A window point as the hit tests compare it with the items' places.
    CPoint ConvertFromDocumentToWindowCoordinates(PointF point);

    int GetMessageCount() const { return int(m_messages.size()); }
    int GetImageCount() const { return int(m_images.size()); }
    bool IsMessageShown(int index) const;
    HUDMessage const* GetMessage(int index) const;
    HUDImage const* GetImage(int index) const;
    HUDObject const* GetPressedItem() const { return m_pressedItem; }
    int GetRecordingIndicator() const { return m_recordingIndicator; }
    int GetRecordingText() const { return m_recordingText; }

private:
    void SetupPageRecordingHUD();
    void SetupPageRecordingController();
    void ShutDownPageRecordingHUD();
    void FireWholePageRedraw();
    void FireRecordingState(bool playing);
    float RenderZoom();

    IDocumentUIState* m_documentUIState;
    // Deques keep the pressed item's address while items are appended.
    std::deque<HUDMessage> m_messages;
    std::deque<HUDImage> m_images;
    HUDObject* m_pressedItem = nullptr;
    bool m_controllerBuilt = false;
    int m_recordingActionConnection = -1;
    int m_pageChangingConnection = -1;
    int m_recordingIndicator = -1;
    int m_recordingText = -1;
    // The document whose notifier the listeners are on.
    boost::weak_ptr<IFoliosetDocument> m_listenedDocument;
};
