// The undo bits of one page's attributes: name, screen shade, background
// colour and brush, and recording script. The page's controller keeps the
// page alive, so the bits still act on a page that was deleted since.
#pragma once

#include "AtlGeometry.h"
#include "AtlString.h"
#include "UndoBit.h"
#include "brushconfig.h"

class CPageNameUndoBit : public CUndoBitOnOnePage
{
public:
    CPageNameUndoBit(const boost::shared_ptr<INotePageController>& page, const CAtlString& before,
                     const CAtlString& after);
    bool Undo() override;
    bool Redo() override;

private:
    CAtlString m_Before;
    CAtlString m_After;
};

class CScreenCurtainUndoBit : public CUndoBitOnOnePage
{
public:
    CScreenCurtainUndoBit(const boost::shared_ptr<INotePageController>& page, CRect before, unsigned int beforeType,
                          CRect after, unsigned int afterType);
    bool Undo() override;
    bool Redo() override;

private:
    CRect m_Before;
    uint32_t m_nBeforeType;
    CRect m_After;
    uint32_t m_nAfterType;
};

class CUndoPageBackgroundChangeBit : public CUndoBitOnOnePage
{
public:
    CUndoPageBackgroundChangeBit(const boost::shared_ptr<INotePageController>& page, unsigned int before,
                                 unsigned int after);
    bool Undo() override;
    bool Redo() override;

private:
    uint32_t m_nBefore;
    uint32_t m_nAfter;
};

class CUndoPageBackgroundBrushChangeBit : public CUndoBitOnOnePage
{
public:
    CUndoPageBackgroundBrushChangeBit(const boost::shared_ptr<INotePageController>& page,
                                      const SDBrushConfigure& before, const SDBrushConfigure& after);
    bool Undo() override;
    bool Redo() override;

private:
    SDBrushConfigure m_Before;
    SDBrushConfigure m_After;
};

class CUndoPageRecordingChangeBit : public CUndoBitOnOnePage
{
public:
    CUndoPageRecordingChangeBit(const boost::shared_ptr<INotePageController>& page, CAtlString before,
                                CAtlString after);
    bool Undo() override;
    bool Redo() override;

private:
    CAtlString m_Before;
    CAtlString m_After;
};
