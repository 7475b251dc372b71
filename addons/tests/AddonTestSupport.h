// The add-on tests' world: a Qt application on the test's main thread, a
// real document behind the application adapters, and a perform channel that
// runs work on the main thread (at once there, else queued and waited for,
// so a test that waits for another thread must spin the event loop).
#pragma once

#include "AddonDocumentSupport.h"

#include "Scripting.h"
#include "UndoRedoManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

// The document world, with the document's set-up checked.
class CTestApplication : public CAddonDocumentApplication
{
public:
    void OpenDocument(int pages = 1) { EXPECT_TRUE(CAddonDocumentApplication::OpenDocument(pages)); }
};

// The types of the records in the undo history, oldest first.
inline std::vector<int> UndoTypesOf(CUndoRedoManager* undo)
{
    std::vector<int> types;
    for (size_t i = 0; i < undo->GetUndoQueue().GetCount(); ++i)
        types.push_back(undo->GetUndoQueue()[i]->GetType());
    return types;
}

// Stands in for the Ruby interpreter while it lives and keeps the scripts
// it is asked to run.
class CRecordingRubyEngine : public Scripting::IRubyEngine
{
public:
    CRecordingRubyEngine() { Scripting::SetRubyEngine(this); }
    ~CRecordingRubyEngine() override { Scripting::SetRubyEngine(nullptr); }
    IFoliosetDocument* Start() override { return nullptr; }
    void Stop() override {}
    void Run(const char* script) override { scripts.push_back(script); }

    std::vector<std::string> scripts;
};
