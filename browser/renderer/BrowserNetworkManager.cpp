/*
 * Sets one attribute on a copy of each outgoing request, then lets Qt create the reply.
 */
#include "BrowserNetworkManager.h"

#include <QNetworkRequest>

BrowserNetworkManager::BrowserNetworkManager(QObject* parent) : QNetworkAccessManager(parent) {}

QNetworkReply* BrowserNetworkManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                    QIODevice* outgoingData)
{
    // The request arrives const, so the attribute goes on a copy and the caller's request stays as
    // it was.
    QNetworkRequest pipelined(request);
    pipelined.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, true);
    return QNetworkAccessManager::createRequest(operation, pipelined, outgoingData);
}
