// The page's network access: Qt's own, with HTTP pipelining allowed on
// every request. Certificate errors are left unanswered, so such a request
// fails and the page shows its error page.
#pragma once

#include <QNetworkAccessManager>

class BrowserNetworkManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit BrowserNetworkManager(QObject* parent);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};
