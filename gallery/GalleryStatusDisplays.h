// The three small displays that stand in the content area when there is
// nothing to browse: the wait display (a spinner in the folder header), the
// failed-search display (did-you-mean suggestions and two see-also links)
// and the offline display (an online node could not be reached).
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "GalleryDisplay.h"

class CGalleryStringCollection;
class CHyperlinkData;

class CGalleryWaitDisplay : public CGalleryDisplay
{
public:
    CGalleryWaitDisplay(const CAtlString& title, const boost::shared_ptr<SDBitmap>& folderIcon);
    ~CGalleryWaitDisplay() override;

    // The header's second line.
    void SetDisplayInfo(const CAtlString& text);
    // Asks the host to repaint the spinner.
    void Animate();
    void OnPaint(const Context& gc, const RectF& paintRect) override;
};

class CGalleryUnsuccessfulSearchDisplay : public CGalleryDisplay
{
public:
    typedef boost::shared_ptr<CHyperlinkData> LinkPtr;

    CGalleryUnsuccessfulSearchDisplay(const CAtlString& title, const boost::shared_ptr<SDBitmap>& folderIcon);
    ~CGalleryUnsuccessfulSearchDisplay() override;

    // The suggestions as links, then the search-online and the tips links.
    void SetDisplayInfo(const CAtlString& searchText, CGalleryStringCollection* suggestions);
    LinkPtr GetHyperlinkFromPoint(const PointF& point) const;
    void GetHyperlinks(CAtlArray<LinkPtr>& links) override;
    void DrawSuggestion(const Context& gc) const;

    unsigned int GetSuggestionCount() const { return m_suggestionCount; }
    const CategoryPtr& GetSeeAlsoCategory() const { return m_seeAlsoCategory; }
    const RectF& GetSuggestionRect() const { return m_suggestionRect; }
    const CAtlString& GetTitle() const { return m_folderTitle; }
    const CAtlString& GetSecondLine() const { return m_itemCountText; }

    void OnPaint(const Context& gc, const RectF& paintRect) override;
    void OnMouseMove(const PointF& point) override;
    void OnLButtonUp(const PointF& point) override;
    void OnRButtonDown(const PointF& point) override;
    void OnLButtonDown(const PointF& point, bool exclusive, bool startRubberBand) override;
    void OnLButtonDblClk(const PointF& point) override;
    void OnRButtonUp(const PointF& point) override;
    void LayoutItems(const Context& gc, const RectF& area, SizeF& contentSize) override;
    void DeleteAllItems() override;

private:
    CategoryPtr m_seeAlsoCategory;
    CAtlString m_suggestionText;
    RectF m_suggestionRect;
    unsigned int m_suggestionCount = 0;
    CAtlArray<LinkPtr> m_links;
};

class CGalleryUnsuccessfulOnlineDisplay : public CGalleryDisplay
{
public:
    CGalleryUnsuccessfulOnlineDisplay(const CAtlString& title, const boost::shared_ptr<SDBitmap>& folderIcon);
    ~CGalleryUnsuccessfulOnlineDisplay() override;

    const RectF& GetMessageRect() const { return m_messageRect; }
    const CAtlString& GetMessage() const { return m_message; }
    const CAtlString& GetSecondLine() const { return m_itemCountText; }

    void OnPaint(const Context& gc, const RectF& paintRect) override;
    void LayoutItems(const Context& gc, const RectF& area, SizeF& contentSize) override;

private:
    RectF m_messageRect;
    CAtlString m_message;
};
