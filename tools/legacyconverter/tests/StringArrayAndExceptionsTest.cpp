/*
 * Checks the string array's growth, editing and argument rules, the chaining of memory blocks, and
 * the result codes and texts of the exceptions. Array contents are compared as one comma-separated
 * text, and capacities are read after each step that may allocate. Exceptions are thrown as
 * pointers: some point to shared static objects, which the tests recognise by address, while an
 * OLE exception is created for the throw and has to be deleted by whoever catches it.
 */
#include "CException.h"
#include "CPlex.h"
#include "CStringArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Empty strings stay visible as neighbouring commas: "c,,,e" has two empty entries between c and
// e.
CAtlString Joined(const CStringArray& array)
{
    CAtlString text;
    for (int i = 0; i < array.GetSize(); ++i) {
        if (i)
            text += L",";
        text += array.GetAt(i);
    }
    return text;
}

TEST(CompoundFileStringArray, GrowsExactlyFirstThenByFourThenByAnEighthThenBy1024)
{
    CStringArray array;
    std::vector<int> capacities;
    for (int i = 0; i < 13; ++i) {
        array.Add(L"x");
        capacities.push_back(array.GetCapacity());
    }
    // The first block fits exactly one string. After that an eighth of the size would be less than
    // four, so the step is four: 1, 5, 9, 13.
    EXPECT_EQ(capacities, (std::vector<int>{1, 5, 5, 5, 5, 9, 9, 9, 9, 13, 13, 13, 13}));

    CStringArray large;
    large.SetSize(40);
    // Trims the capacity to the size, so the next Add has to grow the block and shows the step.
    large.FreeExtra();
    large.Add(L"y");
    EXPECT_EQ(large.GetCapacity(), 45); // 40 + 40 / 8

    CStringArray huge;
    huge.SetSize(8200);
    huge.FreeExtra();
    huge.Add(L"z");
    // An eighth of 8200 is 1025, which is held down to 1024.
    EXPECT_EQ(huge.GetCapacity(), 8200 + 1024);
}

TEST(CompoundFileStringArray, AnExplicitGrowByIsKept)
{
    CStringArray array;
    array.SetSize(4);
    array.SetSize(10, 100);
    // The growth step of 100 is added to the old capacity of 4, since 104 is more than the 10 that
    // are needed.
    EXPECT_EQ(array.GetCapacity(), 104);
    EXPECT_EQ(array.GetSize(), 10);
    EXPECT_TRUE(array.GetAt(9).IsEmpty());
}

TEST(CompoundFileStringArray, InsertAndRemoveMoveTheStringsAround)
{
    CStringArray array;
    array.Add(L"a");
    array.Add(L"b");
    array.Add(L"c");
    array.InsertAt(1, CAtlString(L"s"), 2);
    EXPECT_EQ(Joined(array), CAtlString(L"a,s,s,b,c"));
    array.RemoveAt(1, 2);
    EXPECT_EQ(Joined(array), CAtlString(L"a,b,c"));
    // The index lies past the end at 3, so slots 3 and 4 are filled with empty strings first.
    array.InsertAt(5, CAtlString(L"e"), 1);
    EXPECT_EQ(Joined(array), CAtlString(L"a,b,c,,,e"));

    CStringArray other;
    other.Add(L"p");
    other.Add(L"q");
    array.InsertAt(0, &other);
    EXPECT_EQ(Joined(array), CAtlString(L"p,q,a,b,c,,,e"));
    // Append returns the index of the first added string, which is the old size.
    EXPECT_EQ(array.Append(other), 8);
    EXPECT_EQ(Joined(array), CAtlString(L"p,q,a,b,c,,,e,p,q"));

    CStringArray copy;
    copy.Copy(other);
    // Copying an array onto itself must leave its strings alone.
    copy.Copy(copy);
    EXPECT_EQ(Joined(copy), CAtlString(L"p,q"));
    copy.SetAtGrow(3, L"r");
    EXPECT_EQ(Joined(copy), CAtlString(L"p,q,,r"));
}

TEST(CompoundFileStringArray, FreeExtraOnAnEmptiedArrayFreesTheBlock)
{
    CStringArray array;
    array.Add(L"a");
    array.Add(L"b");
    array.RemoveAt(0, 2);
    // Removing the last strings keeps the block allocated; it takes FreeExtra to give it back.
    ASSERT_NE(array.GetData(), nullptr);
    array.FreeExtra();
    EXPECT_EQ(array.GetData(), nullptr);
    EXPECT_EQ(array.GetCapacity(), 0);
}

TEST(CompoundFileStringArray, BadIndexesAndCountsThrowTheStaticInvalidArgument)
{
    CStringArray array;
    array.Add(L"a");
    array.Add(L"b");
    // Wrapped as functions so that each call throws inside its own try block. They cover an index
    // just past the end, a zero insert count, appending an array to itself and a null source.
    const std::vector<std::function<void()>> calls = {
        [&] { array.GetAt(-1); },
        [&] { array.GetAt(array.GetSize()); },
        [&] { array.RemoveAt(0, array.GetSize() + 1); },
        [&] { array.InsertAt(0, CAtlString(L"x"), 0); },
        [&] { array.Append(array); },
        [&] { array.SetSize(-1); },
        [&] { array.SetAtGrow(-1, L"x"); },
        [&] { array.InsertAt(0, static_cast<CStringArray*>(nullptr)); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        CInvalidArgException* caught = nullptr;
        try {
            calls[i]();
        } catch (CInvalidArgException* exception) {
            caught = exception;
        }
        ASSERT_EQ(caught, &_simpleInvalidArgException) << "call " << i;
        // Delete leaves the static object alive, so its resource id can still be read on the next
        // line.
        caught->Delete();
        EXPECT_EQ(caught->GetResourceId(), 0xF025u);
    }
    // None of the refused calls changed the array.
    EXPECT_EQ(Joined(array), CAtlString(L"a,b"));
}

TEST(CompoundFilePlex, BlocksChainInFrontOfTheHead)
{
    CPlex* head = nullptr;
    // A zero count or a zero element size gives no block and leaves the head as it was.
    EXPECT_EQ(CPlex::Create(head, 0, 8), nullptr);
    EXPECT_EQ(CPlex::Create(head, 8, 0), nullptr);
    EXPECT_EQ(head, nullptr);
    CPlex* first = CPlex::Create(head, 10, 16);
    CPlex* second = CPlex::Create(head, 10, 16);
    EXPECT_EQ(head, second);
    EXPECT_EQ(second->pNext, first);
    EXPECT_EQ(first->pNext, nullptr);
    // Fills all 10 * 16 bytes of the block, so the whole data area has to be writable.
    std::memset(second->data(), 0xAB, 160);
    // The head is the second block, which links to the first, so one call frees both.
    head->FreeDataChain();
}

TEST(CompoundFileExceptions, ProcessGivesTheCodeOfEachKind)
{
    COleException* ole = nullptr;
    try {
        AfxThrowOleException(0x80030002);
    } catch (COleException* exception) {
        ole = exception;
    }
    ASSERT_NE(ole, nullptr);
    EXPECT_TRUE(ole->IsAutoDelete());
    EXPECT_EQ(COleException::Process(ole), static_cast<HRESULT>(0x80030002));
    // The pointer outlives the catch block, so the object is released here, after its last use.
    ole->Delete();

    EXPECT_EQ(COleException::Process(&_simpleNotSupportedException), E_NOTIMPL);
    EXPECT_EQ(COleException::Process(&_simpleMemoryException), E_OUTOFMEMORY);
    // An invalid argument is reported as E_UNEXPECTED, not as E_INVALIDARG.
    EXPECT_EQ(COleException::Process(&_simpleInvalidArgException), E_UNEXPECTED);

    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* exception) {
        EXPECT_EQ(TakeExceptionCode(exception), E_OUTOFMEMORY);
    }
    try {
        AfxThrowNotSupportedException();
    } catch (CException* exception) {
        EXPECT_EQ(exception, &_simpleNotSupportedException);
        EXPECT_EQ(TakeExceptionCode(exception), E_NOTIMPL);
    }
}

TEST(CompoundFileExceptions, NoneSuppliesAnErrorText)
{
    COleException ole;
    CException* all[] = {&ole, &_simpleMemoryException, &_simpleInvalidArgException};
    for (CException* exception : all) {
        wchar_t text[8] = L"junk";
        unsigned help = 7;
        // Although the call returns false, it empties the text and clears the help number, so a
        // caller never shows what was in the buffer before.
        EXPECT_FALSE(exception->GetErrorMessage(text, 8, &help));
        EXPECT_EQ(text[0], L'\0');
        EXPECT_EQ(help, 0u);
    }
}

TEST(CompoundFileExceptions, InitStringLoadsTheTextOfTheResourceId)
{
    CNotSupportedException exception(false, 0xF021);
    // Constructing the exception only stores the resource id; the text is loaded by InitString.
    EXPECT_FALSE(exception.IsInitialized());
    exception.InitString();
    EXPECT_TRUE(exception.IsInitialized());
    EXPECT_TRUE(exception.IsLoaded());
    EXPECT_EQ(CAtlString(exception.GetMessage()), CAtlString(L"Operation not supported"));
}

} // namespace
