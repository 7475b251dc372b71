// Sends one prepared POST request and waits in a local event loop until it
// is done, for the gallery's download outcome reports.
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkRequest>
#include <QObject>

class QNetworkAccessManager;
class QNetworkReply;

class QtHttpPostHandler : public QObject
{
    Q_OBJECT
public:
    // The access manager stays the caller's; the request is copied.
    QtHttpPostHandler(QNetworkAccessManager* http, const QNetworkRequest& header, QObject* parent = nullptr);

    // Posts the request with an empty body and blocks until it is over.
    void processRequest();
    // Whether the last finished request failed (no connection, an HTTP error).
    bool hasError() const { return error; }

public slots:
    void requestFinished();
    void done(bool failed);

private:
    QEventLoop* loop;
    bool error = false;
    QNetworkAccessManager* http;
    QNetworkRequest header;
    QNetworkReply* m_reply = nullptr;
};
