// Binary preference values over QSettings.
#include "CapturePreferenceBinary.h"

#include "Preference.h"

#include <QByteArray>
#include <QSettings>

#include <cstring>
#include <limits>
#include <memory>

namespace capture
{

namespace
{

QString ValuePath(const CAtlString& key, const CAtlString& name)
{
    return QString(ConvertSeparators(key)) + QLatin1Char('/') + QString(name);
}

} // namespace

unsigned long GetPreferenceBinaryData(int scope, CAtlString key, CAtlString name, unsigned long& size,
                                      unsigned char** data, CAtlString /*application*/)
{
    std::unique_ptr<QSettings> settings(CreateQSettingsObject(scope));
    if (!settings)
        return PREFERENCE_NOT_FOUND;
    const QString path = ValuePath(key, name);
    if (!settings->contains(path))
        return PREFERENCE_NOT_FOUND;
    const QByteArray bytes = settings->value(path).toByteArray();
    if (bytes.isEmpty() || !data)
        return PREFERENCE_NOT_FOUND;
    size = static_cast<unsigned long>(bytes.size());
    *data = new unsigned char[bytes.size()];
    memcpy(*data, bytes.constData(), bytes.size());
    return PREFERENCE_OK;
}

unsigned long WritePreferenceBinaryData(int scope, CAtlString key, CAtlString name, unsigned long size,
                                        const unsigned char* data, CAtlString /*application*/)
{
    // A byte array holds at most INT_MAX bytes.
    if (size > static_cast<unsigned long>(std::numeric_limits<int>::max()))
        return PREFERENCE_NO_SETTINGS;
    QSettings* settings = CreateQSettingsObject(scope);
    if (!settings)
        return PREFERENCE_NO_SETTINGS;
    const QByteArray bytes = data && size > 0 ? QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size))
                                              : QByteArray();
    settings->setValue(ValuePath(key, name), bytes);
    // Deleting the settings object writes the value to its file.
    delete settings;
    return PREFERENCE_OK;
}

} // namespace capture
