#include "QtHttpPostHandler.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

QtHttpPostHandler::QtHttpPostHandler(QNetworkAccessManager* http, const QNetworkRequest& header, QObject* parent)
    : QObject(parent), loop(new QEventLoop(this)), http(http), header(header)
{
}

void QtHttpPostHandler::processRequest()
{
    m_reply = http->post(header, QByteArray());
    connect(m_reply, &QNetworkReply::finished, this, &QtHttpPostHandler::requestFinished);
    loop->exec();
}

void QtHttpPostHandler::requestFinished()
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    error = reply->error() != QNetworkReply::NoError;
    reply->deleteLater();
    done(error);
}

void QtHttpPostHandler::done(bool)
{
    loop->quit();
}
