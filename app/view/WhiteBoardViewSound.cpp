// The whiteboard view's sound players for the pages' sound managers.
#include "WhiteBoardView.h"

#include <QDir>
#include <QFileInfo>

#include "IFoliosetDocument.h"
#include "SoundPlayer.h"

namespace {

// Whether the file resolves to a place inside the folder; links and ".."
// are followed before the test.
bool LiesInside(const QString& file, const QString& folder)
{
    const QString resolvedFolder = QDir(folder).canonicalPath();
    const QString resolvedFile = QFileInfo(file).canonicalFilePath();
    if (resolvedFolder.isEmpty() || resolvedFile.isEmpty())
        return false;
    return resolvedFile.startsWith(resolvedFolder + QLatin1Char('/'));
}

} // namespace

// The sounds come from the document (an object's or a table cell's), so
// only files of the document's working folder are played.
boost::shared_ptr<ISoundPlayer> CWhiteBoardView::CreateSoundPlayer(const COrvelFilePath& sound)
{
    if (!m_context || !m_context->m_pDocument)
        return {};
    // The same conversion the player answers CheckSound with.
    const QString file = CSoundPlayer::fileNameFor(sound);
    const QString folder = QString(m_context->m_pDocument->GetWorkingDirectory().GetDirectoryPathString());
    if (!LiesInside(file, folder))
        return {};
    QString name = file;
    return boost::shared_ptr<ISoundPlayer>(new CSoundPlayer(name));
}
