// The board service's camera target lists of one board: the board number,
// the number of lists, then each list's count and its targets of four
// fields. The message holds its own copy.
#pragma once

#include "MessageCommonBase.h"
#include "OBSDKCameraTargetList.h"

#include <cstdint>
#include <vector>

class CCameraTargetListsMessage : public CAsyncMessageBase
{
public:
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, int32_t board = 0,
                       const std::vector<COBSDKCameraTargetList>& lists = {})
    {
        *out = new CCameraTargetListsMessage(messageId, board, lists);
    }

    int32_t GetBoard() const { return m_board; }
    int GetListCount() const { return static_cast<int>(m_lists.size()); }
    const std::vector<COBSDKCameraTargetList>& GetLists() const { return m_lists; }

    int GetContentSize() override;
    void SerializeContent(char** cursor) override;
    // A list or target count that the bytes left cannot hold drops the
    // message.
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    CCameraTargetListsMessage(int32_t messageId, int32_t board, const std::vector<COBSDKCameraTargetList>& lists);

    int32_t m_board;
    std::vector<COBSDKCameraTargetList> m_lists;
};
