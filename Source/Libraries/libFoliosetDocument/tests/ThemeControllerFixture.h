// Fixtures of the theme controller tests: theme gallery items saved from a
// design page of a scratch document, text objects that keep their font, a tool manager that
// knows the text tool's font, and a document with two groups and three
// pages whose theme commands reach its undo history.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "DocumentFixtures.h"
#include "FoliosetNotifier.h"
#include "FoliosetThemeApplied.h"
#include "FoliosetThemeController.h"
#include "FontInfoProp.h"
#include "GalleryTheme.h"
#include "IDocumentUIState.h"
#include "IGroupListController.h"
#include "IToolManager.h"
#include "NullToolManager.h"
#include "PageListController.h"
#include "TextSpansLinux.h"
#include "ThemeItemTestSupport.h"
#include "UndoRedoManager.h"

// A text-bearing object that keeps the whole font put on it.
class CFontObject : public CPageObject
{
public:
    explicit CFontObject(ANNOTATION_TYPE type) : CPageObject(type) {}
    HRESULT GetProperty(CAnnProp* property) override
    {
        CFontInfoProp* font = dynamic_cast<CFontInfoProp*>(property);
        if (font != nullptr && property->m_propertyID == 28) {
            font->m_value = this->font;
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        const CFontInfoProp* font = PropAs<CFontInfoProp>(property);
        if (font != nullptr && property.m_propertyID == 28) {
            this->font = font->m_value;
            ++fontsPut;
            return S_OK;
        }
        return CPageObject::StoreProperty(property);
    }
    CFontInfo font;
    int fontsPut = 0;
};

class CTextToolManager : public CNullToolManager
{
public:
    POINTER_ID GetLastReceivedPointerID() override { return -1; }
    INPUT_ID GetLastReceivedInputID() override { return -1; }
    void ReversePointerReassignment(POINTER_ID&) override {}
    HRESULT GetToolProperty(CAnnProp* property, TOOL kind) override
    {
        CFontInfoProp* font = dynamic_cast<CFontInfoProp*>(property);
        if (kind != TOOL_TEXT || font == nullptr || property->m_propertyID != 28)
            return E_INVALIDARG;
        font->m_value = textFont;
        return S_OK;
    }
    CFontInfo textFont{CAtlString(L"Tool Sans"), 0, 12.0f, false, true, false, 0x00FF00};
};

// Two groups: "Group1" with pages p1 and p2, "Two" with p3; p1 current.
class ThemeControllerTest : public TempRootFixture
{
protected:
    ThemeControllerTest()
    {
        document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        themes = boost::dynamic_pointer_cast<CFoliosetThemeController>(document->GetThemeController());
        pageList = boost::dynamic_pointer_cast<CPageListController>(document->GetPageListController());
        g1 = document->GetGroupListModel()->GetGroupFromIndex(0);
        p1 = document->GetPageListModel()->GetIDFromIndex(0);
        p2 = AddPage(g1);
        g2 = document->GetGroupListController()->AddGroup(L"Two", 0xFFFFFFFFu);
        p3 = AddPage(g2);
        SetCurrent(p1);
        WireThemeBits();
        CFoliosetNotifier* n = document->GetNotifier();
        n->RefreshScreen += [this](PAGE_ID page, tagRECT r) {
            events.push_back("refresh " + Narrow(page) + " " + std::to_string(r.left) + "," + std::to_string(r.top) +
                             "," + std::to_string(r.right) + "," + std::to_string(r.bottom));
        };
        n->InvalidateThumbnail += [this](PAGE_ID page) { events.push_back("thumbnail " + Narrow(page)); };
        n->FoliosetThemeApplied += [this](CUndoRedoThemeInfo& info) { events.push_back("applied " + Narrow(info.m_themeID)); };
        n->FoliosetThemeDeleted += [this](CUndoRedoThemeInfo& info) { events.push_back("deleted " + Narrow(info.m_themeID)); };
    }
    ~ThemeControllerTest() override
    {
        pGlobalToolManager.reset();
        document.reset();
    }

    // Until the undo manager subscribes to theme events itself, the tests
    // stand in for its two handlers: a bit per event, in the command open
    // for all pointers.
    void WireThemeBits()
    {
        CFoliosetDocument* doc = document.get();
        auto add = [doc](CUndoBit* bit) {
            boost::shared_ptr<CUndoBit> owned(bit);
            boost::shared_ptr<CUndoRedoRecord> record = doc->GetUndoRedoManager()->GetUndoRedoRecord(-1);
            if (!record)
                return;
            for (size_t i = 0; i < record->GetBitCount(); ++i) {
                CUndoBit* held = record->GetBit(i).get();
                if (dynamic_cast<CFoliosetThemeApplied*>(held) || dynamic_cast<CFoliosetThemeDeleted*>(held))
                    return;
            }
            record->AddUndoBit(owned);
        };
        document->GetNotifier()->FoliosetThemeApplied +=
            [doc, add](CUndoRedoThemeInfo& info) { add(new CFoliosetThemeApplied(doc, info)); };
        document->GetNotifier()->FoliosetThemeDeleted +=
            [doc, add](CUndoRedoThemeInfo& info) { add(new CFoliosetThemeDeleted(doc, info)); };
    }

    PAGE_ID AddPage(const tagGROUPID& group) { return pageList->AddPageWithGroup(group, 0xFFFFFFFFu, false); }
    void SetCurrent(const PAGE_ID& page) { document->GetDocUIState()->SetCurrentPage(page, false, false); }

    // A theme gallery item in the test folder, saved from the first page of
    // a scratch document: the fill and, with a face, a theme text in it.
    COrvelFilePath ThemeFile(const QString& name, COLORREF fill, const QString& face = QString())
    {
        return MakeThemeItem(root.path(), name, fill, face);
    }

    boost::shared_ptr<CNotePageModel> Model(const PAGE_ID& page)
    {
        return boost::dynamic_pointer_cast<CNotePageModel>(document->GetPageListModel()->GetPageModel(page));
    }
    CAtlString GroupTheme(const tagGROUPID& group)
    {
        return document->GetGroupListModel()->GetGroup(group)->GetGroupTheme();
    }
    CAtlString AllPagesTheme() { return document->GetGroupListModel()->GetAllGroups()->GetGroupTheme(); }
    // Theme recorded by the controller and theme carried by the page model.
    std::string ThemeOf(const PAGE_ID& page)
    {
        const std::string recorded = Narrow(themes->GetPageThemeID(page));
        const std::string carried = Narrow(Model(page)->GetThemeID());
        return recorded == carried ? recorded : recorded + "|" + carried;
    }
    COLORREF Fill(const PAGE_ID& page) { return Model(page)->GetBackgroundColor(); }

    CComPtr<CFontObject> PlaceText(const PAGE_ID& page, const CFontInfo& font, ANNOTATION_TYPE type = ANNOTATION_TEXT)
    {
        boost::shared_ptr<CNotePageModel> model = Model(page);
        CComPtr<CFontObject> object;
        object.Attach(new CFontObject(type));
        object->font = font;
        const ANNOTATION_ID id = model->AddToMasterList(object.p, true);
        EXPECT_EQ(model->AddToForeground(id, CNotePageModel::kOnTop), S_OK);
        return object;
    }

    CUndoRedoManager& Undo() { return *document->GetUndoRedoManager(); }

    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<CFoliosetThemeController> themes;
    boost::shared_ptr<CPageListController> pageList;
    tagGROUPID g1, g2;
    PAGE_ID p1, p2, p3;
    std::vector<std::string> events;
};
