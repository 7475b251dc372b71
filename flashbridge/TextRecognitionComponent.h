// The text-recognition domain's component: the Flash containers hear the
// movies' recognition requests and answer them on its host face; the
// movies' event objects use its library face. Both reach the same
// delegates, which its event manager owns.
#pragma once

#include "ITextRecognitionHostComponent.h"
#include "ITextRecognitionLibComponent.h"
#include "TextRecognitionDelegates.h"

class CTextRecognitionComponent : public ITextRecognitionHostComponent, public ITextRecognitionLibComponent {
public:
    CTextRecognitionComponent();
    // Leaves the registry, so nothing reaches a component that is gone.
    ~CTextRecognitionComponent() override;

    // Set by the owner before the component is registered.
    void SetDelegates(CTextRecognitionDelegates* delegates) { m_delegates = delegates; }

    void onRecognizedText(int playerId, int messageId, int timestamp, int count, CAtlString* texts) override;
    void onRecognizedTextOptions(int playerId, int messageId, int timestamp, int count, CAtlString* texts) override;
    void StatelessRecognize(int playerId) override;
    void AddStroke(int playerId, int timestamp, int pointCount, CAtlString points) override;
    void GetText(int playerId, int timestamp) override;
    void GetTextOptions(int playerId, int timestamp) override;
    void OpenSession(int playerId, int timestamp) override;

    int addStatelessRecognizeListener(boost::function<void(int)> listener) override;
    void removeStatelessRecognizeListener(int id) override;
    void blockStatelessRecognize(int id) override;
    void unblockStatelessRecognize(int id) override;
    int addAddStrokeListener(boost::function<void(int, int, int, CAtlString)> listener) override;
    void removeAddStrokeListener(int id) override;
    void blockAddStroke(int id) override;
    void unblockAddStroke(int id) override;
    int addGetTextListener(boost::function<void(int, int)> listener) override;
    void removeGetTextListener(int id) override;
    void blockGetText(int id) override;
    void unblockGetText(int id) override;
    int addGetTextOptionsListener(boost::function<void(int, int)> listener) override;
    void removeGetTextOptionsListener(int id) override;
    void blockGetTextOptions(int id) override;
    void unblockGetTextOptions(int id) override;
    int addOpenSessionListener(boost::function<void(int, int)> listener) override;
    void removeOpenSessionListener(int id) override;
    void blockOpenSession(int id) override;
    void unblockOpenSession(int id) override;
    int addonRecognizedTextListener(boost::function<void(int, int, int, int, CAtlString*)> listener) override;
    void removeonRecognizedTextListener(int id) override;
    void blockonRecognizedText(int id) override;
    void unblockonRecognizedText(int id) override;
    int addonRecognizedTextOptionsListener(boost::function<void(int, int, int, int, CAtlString*)> listener) override;
    void removeonRecognizedTextOptionsListener(int id) override;
    void blockonRecognizedTextOptions(int id) override;
    void unblockonRecognizedTextOptions(int id) override;

private:
    CTextRecognitionDelegates* m_delegates = nullptr;
};
