// The stand-in handwriting engine, opened for the whole run, and a test
// fixture that installs it with language tables and resources in a
// temporary folder, as the handwriting manager finds an engine.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "HWRManager.h"
#include "LinuxGUILangSettings.h"
#include "VOInkRecognizer.h"
#include "fakeengine/FakeMyScriptEngine.h"

namespace {

// The stand-in engine stays open for the whole run, so that its state is the
// one the recognizers see when they open it through the install folder.
struct FakeEngine {
    FakeEngine()
    {
        // RTLD_NOW resolves the library's symbols here, so an unresolved one makes the open fail
        // at once. A failed open leaves the handle null, Bind then stores null for each function,
        // and SetUp stops before calling one.
        handle = dlopen(FAKE_ENGINE_DIR "/libMyScriptEngine.so", RTLD_NOW);
        Bind(Reset, "FakeEngine_Reset");
        Bind(FailAt, "FakeEngine_FailAt");
        Bind(SetCandidates, "FakeEngine_SetCandidates");
        Bind(LiveObjects, "FakeEngine_LiveObjects");
        Bind(LiveEngines, "FakeEngine_LiveEngines");
        Bind(AttachedCount, "FakeEngine_AttachedCount");
        Bind(ClearCount, "FakeEngine_ClearCount");
        Bind(LoadedCount, "FakeEngine_LoadedCount");
        Bind(Loaded, "FakeEngine_Loaded");
        Bind(Property, "FakeEngine_Property");
        Bind(InputScale, "FakeEngine_InputScale");
        Bind(StrokeCount, "FakeEngine_StrokeCount");
        Bind(Stroke, "FakeEngine_Stroke");
    }

    // F is deduced from the member passed in, so dlsym's untyped result is cast to exactly that
    // member's function type. A name the library lacks gives a null pointer and no error here.
    template <class F>
    void Bind(F& function, const char* name)
    {
        function = handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
    }

    std::vector<std::string> LoadedTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < LoadedCount(); ++i)
            texts.push_back(Loaded(i));
        return texts;
    }

    // Not closed by this struct, which keeps the library and its state loaded between tests.
    void* handle = nullptr;
    FakeEngine_ResetFunc Reset = nullptr;
    FakeEngine_FailAtFunc FailAt = nullptr;
    FakeEngine_SetCandidatesFunc SetCandidates = nullptr;
    FakeEngine_CountFunc LiveObjects = nullptr;
    FakeEngine_CountFunc LiveEngines = nullptr;
    FakeEngine_CountFunc AttachedCount = nullptr;
    FakeEngine_CountFunc ClearCount = nullptr;
    FakeEngine_CountFunc LoadedCount = nullptr;
    FakeEngine_LoadedFunc Loaded = nullptr;
    FakeEngine_PropertyFunc Property = nullptr;
    FakeEngine_InputScaleFunc InputScale = nullptr;
    FakeEngine_CountFunc StrokeCount = nullptr;
    FakeEngine_StrokeFunc Stroke = nullptr;
};

// The library is opened on the first call. Each source file that includes this header has its own
// FakeEngine, but dlopen gives them the same loaded library, so they share one engine state.
FakeEngine& Fake()
{
    static FakeEngine fake;
    return fake;
}

typedef std::unique_ptr<IORVELInkRecognizer> Recognizer;

// An engine install in a temporary folder: the language tables, the
// resources of English, French and the interface language, and an engine
// folder that leads to the stand-in.
class HandwritingEngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal check, because the next line would otherwise call through a null pointer.
        ASSERT_NE(nullptr, Fake().handle) << dlerror();
        Fake().Reset();
        // Depends on the machine, so it is asked for at run time and decides below whether a third
        // language entry is needed.
        m_uiLanguage = CLinuxGUILangSettings::GetInstance()->GetCurrentUserLanguageID();

        QString languages = "<?xml version=\"1.0\"?>\n<HWRLanguages xmlVersion=\"1\" CharacterSetRes=\"default-cs.res\">\n";
        languages += Language(0x0409, "en_US", true);
        languages += Language(0x040C, "fr_FR", false);
        // Keeps an ID from appearing twice: with interface language 0x040C the table has two
        // entries, with 0x0407 it has three, the last being ID 0407 under the code ui_UI.
        if (m_uiLanguage != 0x0409 && m_uiLanguage != 0x040C)
            languages += Language(m_uiLanguage, "ui_UI", true);
        languages += "</HWRLanguages>\n";
        Write("hwrlanguages.xml", languages.toUtf8());
        Write("hwrcompatibility.xml", "<?xml version=\"1.0\"?>\n<HWRCompatibility xmlVersion=\"1\" version=\"1.0\" "
                                      "URL=\"http://example.invalid/hwr\"><Language ID=\"0407\" Code=\"de_DE\"/>"
                                      "</HWRCompatibility>\n");
        Write("resources/default-cs.res", "charset default");
        LinkEngine(FAKE_ENGINE_DIR);
        // Comes last, so that the tables, resources and engine link are all in place when the
        // manager is initialised.
        ResetManager();
    }

    void TearDown() override
    {
        // The temporary folder is a member and still exists here; it goes only when the fixture
        // object is destroyed.
        delete CHWRManager::GetInstance();
        EXPECT_EQ(nullptr, MyScriptBinding::libraryHandle);
    }

    QString Install() const { return m_dir.path() + "/MyScript"; }

    // A language entry; with `full`, every resource kind but the subset one.
    QString Language(unsigned id, const QString& code, bool full)
    {
        // The ID is padded to four hexadecimal digits: 0x0409 with en_US gives ID 0409 and the
        // file en_US-ak.res. Both places marked %2 take the code.
        QString entry = QString("<Language ID=\"%1\" Code=\"%2\" AlphabetKnowledgeRes=\"%2-ak.res\"")
                            .arg(id, 4, 16, QChar('0'))
                            .arg(code);
        // The content names the resource kind and the language, so that loaded texts can be told
        // apart.
        Write("resources/" + code + "/" + code + "-ak.res", ("ak " + code).toUtf8());
        if (full) {
            entry += QString(" LinguisticKnowledgeRes=\"%1-lk.res\" LinguisticFreeRes=\"%1-lf.res\"").arg(code);
            Write("resources/" + code + "/" + code + "-lk.res", ("lk " + code).toUtf8());
            Write("resources/" + code + "/" + code + "-lf.res", ("lf " + code).toUtf8());
        } else {
            // This file lies directly in the resources folder and its name does not depend on the
            // code, so all entries made without `full` share it.
            entry += " CharacterSetResource=\"fr-cs.res\"";
            Write("resources/fr-cs.res", "charset fr");
        }
        return entry + "/>\n";
    }

    // A failed open ends only this function; the caller goes on with the test marked as failed.
    // The file is closed on return, so its bytes are there for the next reader.
    void Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = Install() + "/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    void LinkEngine(const char* folder)
    {
        // Removes the link, not the folder it leads to. Linking fails where the name is taken, so
        // the old link must go first; a null folder leaves the install without an engine.
        QFile::remove(Install() + "/engine");
        if (folder) {
            ASSERT_TRUE(QFile::link(QString::fromUtf8(folder), Install() + "/engine"));
        }
    }

    // Call again after changing the tables or the link, to start a new manager on the changed
    // install.
    void ResetManager()
    {
        delete CHWRManager::GetInstance();
        CAtlArray<DWORD> board;
        board.Add(0x0409);
        CHWRManager::InitInstance(CAtlString(Install()), board);
    }

    // The caller owns the recognizer, which is deleted with the returned pointer.
    static Recognizer Create(unsigned long language)
    {
        return Recognizer(CreateMultiLanguageInkRecognizer(false, language));
    }

    QTemporaryDir m_dir;
    DWORD m_uiLanguage = 0;
};

} // namespace
