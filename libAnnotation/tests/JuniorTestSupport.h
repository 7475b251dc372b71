// Stand-ins for the symbol choices' surroundings: the platform's symbol
// pictures and a working folder that keeps what is copied into it.
#pragma once

#include <string>
#include <vector>

#include <QImage>
#include <QPixmap>

#include "AnnotationArray.h"
#include "AnnotationTestSupport.h"
#include "IAnnotationResource.h"
#include "SDBitmap.h"

// A symbol picture per name, so that tests can tell which one was saved.
class CSymbolResource : public IAnnotationResource
{
public:
    boost::shared_ptr<SDImage> GetTallixJuniorGraphic(CAtlString name) override
    {
        asked.push_back(ToQ(name).toStdString());
        if (empty)
            return boost::shared_ptr<SDImage>();
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(name == L"circle" ? Qt::red : Qt::blue);
        return boost::shared_ptr<SDImage>(new SDBitmap(QPixmap::fromImage(image)));
    }
    std::vector<std::string> asked;
    bool empty = false;
};

// Keeps the copied symbol files and turns each into a 20-unit object.
class CSymbolFolder : public CFakeTempFileManager
{
public:
    HRESULT CopyFileToWorkingSet(const COrvelFilePath& source, const CAtlString& baseName, CAtlString& token) override
    {
        hints.push_back(ToQ(baseName).toStdString());
        return CFakeTempFileManager::CopyFileToWorkingSet(source, baseName, token);
    }
    HRESULT CreateAnnotationsOnFiles(const COrvelFilePathArray& files, CAnnotationArray& objects) override
    {
        for (size_t i = 0; i < files.GetCount(); ++i) {
            const QImage image(ToQ(files[i].GetFilePathString()));
            if (image.isNull())
                return E_FAIL;
            colours.push_back(image.pixel(5, 5));
            CComPtr<IAnnotation4Base> object;
            object.Attach(new CFakeAnnotation(this));
            object->put_RawPosition(0, 0, 20, 20, true);
            objects.Add(object);
        }
        return S_OK;
    }
    std::vector<std::string> hints;
    std::vector<QRgb> colours;
};
