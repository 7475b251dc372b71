// Theme gallery items made for tests: saved from the design page of a
// scratch document, with a background fill and, with a face, a theme text.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "AnnProp.h"
#include "DocumentFixtures.h"
#include "GalleryTheme.h"
#include "NotePageModel.h"
#include "TextSpansLinux.h"

// The item "name.galleryitem" in the folder.
inline COrvelFilePath MakeThemeItem(const QString& folder, const QString& name, COLORREF fill,
                                    const QString& face = QString())
{
    boost::shared_ptr<CFoliosetDocument> scratch = CreateFoliosetDocument(L"Scratch", nullptr, L" ", L"", L"", -1);
    EXPECT_EQ(scratch->InitializeNewEmptyFolioset(), S_OK);
    CGalleryTheme design;
    design.m_pDoc = scratch.get();
    design.m_ThemePageID = scratch->GetPageListModel()->GetIDFromIndex(0);
    design.m_strThemeName = W(name);
    boost::shared_ptr<CNotePageModel> page = boost::dynamic_pointer_cast<CNotePageModel>(design.GetDesignPageModel());
    EXPECT_TRUE(page->SetBackgroundColor(fill));
    if (!face.isEmpty()) {
        const CFontInfo font(W(face), 0, 40.0f, true, false, false, 0x0000FF);
        CComPtr<IAnnotation4Base> text = CTextHelper::CreateTextAnnotation(L"Theme text style", &font,
                                                                           scratch->GetTempFileManager(), 800, 400, true);
        EXPECT_TRUE(text);
        text->PutProperty(CBoolProp(90, true));
        EXPECT_EQ(page->AddToForeground(page->AddToMasterList(text, true), 1), S_OK);
    }
    const COrvelFilePath saved = CGalleryThemeHelper::CreateNewGalleryThemeObject(design);
    EXPECT_FALSE(saved.IsEmptyPath());
    const QString path = folder + "/" + name + ".galleryitem";
    const QString made = QString::fromStdWString(saved.GetFilePathString().GetString());
    if (made != path) {
        QFile::remove(path);
        EXPECT_TRUE(QFile::rename(made, path));
    }
    return COrvelFilePath(W(path));
}
