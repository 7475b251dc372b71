// The side of a Flash container that joins its movie to the Flash bridge:
// it introduces the host to a ready movie, hands the movie's FSCommands to
// the bridge, forwards the Flash object's pen, pen-tray, window and
// persistence events to the bridge's host components, and serves the
// bridge's requests for its movie (variables, handwriting recognition,
// state, transparent colour, no-scale mode). Everything is addressed by the
// object's enhanced-Flash id. The player itself is a subclass's.
#pragma once

#include <memory>

#include "AtlContainers.h"
#include "IFlashInterface.h"
#include "IFlashParent.h"

class IFlashAnnotation;
class IORVELInkRecognizer;

class CEnhancedFlashContainer : public IFlashInterface, public IFlashParent
{
public:
    // Contacts no component.
    explicit CEnhancedFlashContainer(IFlashAnnotation* flash);
    // Takes its bridge listeners back, so that the bridge never calls a
    // container that is gone.
    ~CEnhancedFlashContainer() override;
    CEnhancedFlashContainer(const CEnhancedFlashContainer&) = delete;
    CEnhancedFlashContainer& operator=(const CEnhancedFlashContainer&) = delete;

    // --- Player operations kept here -------------------------------------
    void SetActive(bool active) override;
    bool IsScaleModeSetToNoScale() override;
    // Empty; a player subclass gives its snapshot.
    boost::shared_ptr<SDBitmap> GetFlashSnapshotAsSDBitmapPtr(bool update) override;
    void SetParentInvalid() override;
    HRESULT SetVariable(int playerId, CAtlString name, CAtlString value) override = 0;

    // --- Events towards the movie -----------------------------------------
    void OnPenDown(PointF point, CAtlString const& red, CAtlString const& green, CAtlString const& blue,
                   CAtlString const& width, long tool, long pointer, long board) override;
    void OnPenUp(PointF point, long tool, long pointer, long board) override;
    void OnPenMove(PointF point, long tool, long pointer, long board) override;
    void OnPenSelect(CAtlString const& red, CAtlString const& green, CAtlString const& blue,
                     CAtlString const& width, CAtlString const& opacity, long tool, long pointer,
                     long board) override;
    void OnFlashEraser(long pointer, long board) override;
    void OnFlashNoTool(long pointer, long board) override;
    void OnSendDesktopBounds(int playerId, RectF desktop, RectF movie) override;
    void OnWriteState() override;
    void addFlashListeners() override;
    void removeFlashListeners() override;
    // Whether the snapshot's pixel there has the transparent colour.
    bool IsPixelTransparent(PointF point) override;
    void OnSendZoomRatio(int playerId, float ratio) override;
    void OnSendHostMessage(CAtlString const& text) override;
    void OnEnter() override;
    void OnLeave() override;
    void OnSelected() override;
    void OnUnselected() override;

    // --- The plug-in window's call-backs -----------------------------------
    // Every command goes to the bridge; a persistence registration then gets
    // the object's saved state. Answers 1.
    HRESULT FSCommandHandler(CAtlStringA const& command, CAtlStringA const& arguments) override;
    int GetEnhancedFlashID() override;
    void InitializeEnhancedFlash() override;
    void blockFlashListeners() override;
    void unblockFlashListeners() override;
    bool isTransparent() override;

    // --- Persistence -------------------------------------------------------
    void StorePersistanceData(CAtlString const& state, CAtlString const& resources);
    // The bridge's listener for the state a movie reports.
    void HandlePersistSetState(int playerId, CAtlString state, CAtlString resources);
    // Sends the object's saved state to the movie; 0 without object, else 1.
    int HandleInitialPersistenceState(CAtlStringA const& arguments);
    // The same; true only when there was saved state.
    bool SetPersistanceData();
    void OnSetState(CAtlString const& state, CAtlString const& resources);
    void OnRestoreInitialState();

    // --- Window-control requests -------------------------------------------
    void OnWndTransparentColor(int playerId, int red, int green, int blue, bool flag);
    void onWndSetScaleMode(int playerId, bool noScale);

    // --- Handwriting recognition for the movie -----------------------------
    void OnTextOpenSession(int playerId, int timestamp);
    void OnTextAddStroke(int playerId, int timestamp, int pointCount, CAtlString points);
    void OnTextGetText(int playerId, int timestamp);
    void OnTextGetTextOptions(int playerId, int timestamp);
    // Appends the points of "x,y,x,y..."; empty fields are skipped, a lone
    // last x gets y 0.
    static void getPointsFromString(CAtlArray<PointF>& points, CAtlString const& text, int unused);

    bool UsesNumericHandwriting() const { return m_bNumericHandwriting; }
    COLORREF GetTransparentColor() const { return m_transparentColor; }
    COLORREF GetBackgroundColor() const { return m_backgroundColor; }
    bool IsActive() const { return m_bActive; }

protected:
    // The recognition options of a movie that writes digits: letters that
    // look like digits are read as them.
    static CAtlString NumericAnswer(CAtlString const& answer);
    // The recognizer a movie's text session opens, owned by the caller; the
    // program's multi-language one unless a program has its own.
    virtual IORVELInkRecognizer* MakeRecognizer();

    bool m_bNumericHandwriting;
    COrvelFilePath m_moviePath;
    IFlashAnnotation* m_pFlash;
    COLORREF m_backgroundColor;
    COLORREF m_transparentColor;
    bool m_bNoScale;
    bool m_bTransparentColorSet;
    bool m_bActive;

private:
    void SendRecognition(int playerId, int timestamp, bool options);

    // Connection ids held on the bridge's components; -1 while none.
    int m_setVariableListener;
    int m_openSessionListener;
    int m_addStrokeListener;
    int m_getTextListener;
    int m_getTextOptionsListener;
    int m_setStateListener;
    int m_transparentColorListener;
    int m_noScaleListener;
    std::unique_ptr<IORVELInkRecognizer> m_recognizer;
};
