#include "AutoFileDestructor.h"

#include "FileManipulator.h"

CAutoFileDestructor::~CAutoFileDestructor()
{
    if (!m_file.IsEmptyPath() && m_file.FileExists())
        CFileManipulator::DeleteFile(m_file);
}
