// The scripting calls on script objects, run in a real JavaScript page.
#include <gtest/gtest.h>

#include <js/GCAPI.h>

#include "NPAPITestSupport.h"

namespace {

// Adds short forms for names, objects and typeof texts to the instance fixture. Objects from
// ObjectOf go through Keep, which puts them at the end of m_objects; a test that releases one by
// hand has to take it out of there first.
class NPScriptingTest : public NPInstanceFixture
{
protected:
    NPIdentifier Id(const char* name) { return NPN_GetStringIdentifier(name); }

    // The script's value, which must be an object, as a script object.
    NPObject* ObjectOf(const char* script)
    {
        NPVariant value = Eval(script);
        EXPECT_EQ(NPVariantType_Object, value.type) << script;
        // A value of another type has already failed the expectation above, and the null keeps the
        // union from being read as an object pointer.
        return value.type == NPVariantType_Object ? Keep(value.value.objectValue) : nullptr;
    }

    std::string Type(const char* script)
    {
        NPVariant value = Eval(script);
        // The text is copied before the variant is released. A result that is no string becomes
        // "?", which no test expects, so the mismatch shows up in the failure message.
        std::string text = value.type == NPVariantType_String ? VariantText(value) : "?";
        NPN_ReleaseVariantValue(&value);
        return text;
    }
};

} // namespace

TEST_F(NPScriptingTest, EvalTakesExactlyOneStringArgument)
{
    NPObject* window = WindowObject();
    NPVariant script = StringVariant("6*7");
    NPVariant twice[2] = {script, script};
    NPVariant number = IntVariant(1);
    NPVariant result = IntVariant(-1);
    EXPECT_FALSE(NPN_Invoke(&m_instance, window, Id("eval"), twice, 2, &result));
    EXPECT_FALSE(NPN_Invoke(&m_instance, window, Id("eval"), &number, 1, &result));
    EXPECT_FALSE(NPN_Invoke(&m_instance, window, Id("eval"), nullptr, 0, &result));
    // The result began as Int32 and a successful eval gives a Double, so this type shows that none
    // of the three refusals wrote to it.
    EXPECT_EQ(NPVariantType_Int32, result.type);

    ASSERT_TRUE(NPN_Invoke(&m_instance, window, Id("eval"), &script, 1, &result));
    // Numbers come back from JavaScript as Double even when they are whole and small: 6*7 arrives
    // as 42.0, not as an Int32.
    ASSERT_EQ(NPVariantType_Double, result.type);
    EXPECT_EQ(42.0, result.value.doubleValue);
}

TEST_F(NPScriptingTest, InvokingAFunctionConvertsItsArgumentsAndResult)
{
    NPObject* window = WindowObject();
    // A function declaration has no value of its own. The script therefore yields undefined, which
    // reaches the plug-in as Null.
    NPVariant none = Eval("function join(a, b, c) { return a + '|' + b + '|' + c; }");
    EXPECT_EQ(NPVariantType_Null, none.type);
    // The accented letters take two bytes each in UTF-8. Getting the same bytes back shows that
    // the text is decoded on the way in and encoded again on the way out.
    NPVariant args[3] = {IntVariant(2), DoubleVariant(0.5), StringVariant("\xC3\xA9t\xC3\xA9")};
    NPVariant result = VoidVariant();
    ASSERT_TRUE(NPN_Invoke(&m_instance, window, Id("join"), args, 3, &result));
    ASSERT_EQ(NPVariantType_String, result.type);
    EXPECT_EQ("2|0.5|\xC3\xA9t\xC3\xA9", VariantText(result));
    NPN_ReleaseVariantValue(&result);

    // Fewer arguments than the function takes: the rest are undefined.
    NPVariant count = Eval("function count() { return arguments.length; }");
    // The count says 5 but there is no array, so no argument is passed and arguments.length is 0.
    ASSERT_TRUE(NPN_Invoke(&m_instance, window, Id("count"), nullptr, 5, &result));
    EXPECT_EQ(0.0, result.value.doubleValue);
    (void)count;
}

TEST_F(NPScriptingTest, AMissingMethodOrAFailingCallAnswersTrueWithVoid)
{
    NPObject* window = WindowObject();
    Eval("function fails() { throw new Error('no'); }; var notAFunction = 3;");
    // One name that does not exist, one function that throws and one property that cannot be
    // called; a plug-in sees the same outcome for each.
    for (const char* name : {"noSuchMethod", "fails", "notAFunction"}) {
        // Set to Int32 in each round, so the Void below must have been written by this very call.
        NPVariant result = IntVariant(1);
        EXPECT_TRUE(NPN_Invoke(&m_instance, window, Id(name), nullptr, 0, &result)) << name;
        EXPECT_EQ(NPVariantType_Void, result.type) << name;
    }
    // The failure leaves the context usable.
    EXPECT_EQ("number", Type("typeof notAFunction"));
    NPVariant result = IntVariant(1);
    // An integer identifier is refused with false, unlike a missing name, which answers true with
    // Void.
    EXPECT_FALSE(NPN_Invoke(&m_instance, window, NPN_GetIntIdentifier(3), nullptr, 0, &result));
}

TEST_F(NPScriptingTest, EvaluateIsRefusedWhilePausedOrWithoutWindowAndFailsOnBadScripts)
{
    NPObject* window = WindowObject();
    NPString text = {"1+1", 3};
    NPVariant result = IntVariant(9);
    // A refusal because of the pause, the instance or the null object leaves the result alone: it
    // stays Int32 from here through the four refused calls.
    m_window.paused = true;
    EXPECT_FALSE(NPN_Evaluate(&m_instance, window, &text, &result));
    EXPECT_EQ(NPVariantType_Int32, result.type);
    m_window.paused = false;
    // An instance whose two data pointers are both null, so no window can be reached through it.
    NPP_t lost = {nullptr, nullptr};
    EXPECT_FALSE(NPN_Evaluate(&lost, window, &text, &result));
    EXPECT_FALSE(NPN_Evaluate(nullptr, window, &text, &result));
    EXPECT_FALSE(NPN_Evaluate(&m_instance, nullptr, &text, &result));
    EXPECT_EQ(NPVariantType_Int32, result.type);

    // An object of a class other than NPScriptObjectClass has no JavaScript object behind it to
    // run the script on. This refusal comes later than those above, since the result has already
    // been set to Void.
    NPClass bare = {};
    NPObject* plain = Keep(NPN_CreateObject(&m_instance, &bare));
    EXPECT_FALSE(NPN_Evaluate(&m_instance, plain, &text, &result));
    EXPECT_EQ(NPVariantType_Void, result.type);

    // A script that does not compile, one that throws a plain number and one that throws by using
    // an unknown name; here, unlike with NPN_Invoke, the failure shows in the return value.
    for (const char* bad : {"1 +", "throw 5", "undefinedName.x"}) {
        NPString broken = {bad, static_cast<uint32_t>(std::strlen(bad))};
        result = IntVariant(9);
        EXPECT_FALSE(NPN_Evaluate(&m_instance, window, &broken, &result)) << bad;
        EXPECT_EQ(NPVariantType_Void, result.type) << bad;
    }
    // Only the given length is read.
    NPString part = {"2*3garbage", 3};
    // Three bytes give 2*3, which is 6. Reading on to the terminator would give 2*3garbage, which
    // does not compile.
    ASSERT_TRUE(NPN_Evaluate(&m_instance, window, &part, &result));
    EXPECT_EQ(6.0, result.value.doubleValue);
}

TEST_F(NPScriptingTest, AScriptOnAnObjectSeesItsPropertiesFirst)
{
    NPObject* object = ObjectOf("({x: 5, location: 'inner'})");
    ASSERT_NE(nullptr, object);
    NPVariant x = Eval("x * 2", object);
    EXPECT_EQ(10.0, x.value.doubleValue);
    // The bare name finds the object's own property before the page's, while going through window
    // reaches the page: 'inner' and then test.html.
    NPVariant location = Eval("location + ' ' + window.location", object);
    EXPECT_EQ("inner test.html", VariantText(location));
    NPN_ReleaseVariantValue(&location);
}

TEST_F(NPScriptingTest, JavaScriptValuesBecomeVariants)
{
    struct Case {
        const char* script;
        NPVariantType type;
    };
    // Whole numbers are expected as Double, and undefined arrives as Null just like null, so a
    // plug-in cannot tell those two apart. Arrays and functions are plain objects to it.
    const Case cases[] = {
        {"'a'", NPVariantType_String},   {"3", NPVariantType_Double},     {"3.25", NPVariantType_Double},
        {"true", NPVariantType_Bool},    {"null", NPVariantType_Null},     {"undefined", NPVariantType_Null},
        {"({})", NPVariantType_Object},  {"[1, 2]", NPVariantType_Object}, {"(function () {})", NPVariantType_Object},
        // The global holds no plug-in object of its own.
        {"this", NPVariantType_Null},
    };
    for (const Case& c : cases) {
        NPVariant value = Eval(c.script);
        EXPECT_EQ(c.type, value.type) << c.script;
        if (value.type == NPVariantType_Object) {
            // Objects, arrays and functions share this one class, by which a script object can be
            // told from an object the plug-in made itself.
            EXPECT_EQ(NPScriptObjectClass, value.value.objectValue->_class) << c.script;
        }
        NPN_ReleaseVariantValue(&value);
    }
    NPVariant number = Eval("3");
    EXPECT_EQ(3.0, number.value.doubleValue);
}

TEST_F(NPScriptingTest, TextLeavesAsUtf8WithItsByteLength)
{
    struct Case {
        const char* script;
        std::string bytes;
    };
    // The first text has six characters but nine bytes: four plain letters, two bytes for U+00E9
    // and three for U+20AC. The surrogate pair becomes a single four-byte sequence, not two of
    // three. The text with a zero inside is built with its length, as the constructor would
    // otherwise stop after the first letter.
    const Case cases[] = {
        {"'h\\u00e9llo\\u20ac'", "h\xC3\xA9llo\xE2\x82\xAC"},
        {"'\\ud83d\\ude00'", "\xF0\x9F\x98\x80"},
        {"'a\\u0000b'", std::string("a\0b", 3)},
        {"''", ""},
    };
    for (const Case& c : cases) {
        NPVariant value = Eval(c.script);
        ASSERT_EQ(NPVariantType_String, value.type) << c.script;
        EXPECT_EQ(c.bytes.size(), value.value.stringValue.UTF8Length) << c.script;
        EXPECT_EQ(c.bytes, VariantText(value)) << c.script;
        NPN_ReleaseVariantValue(&value);
    }
}

TEST_F(NPScriptingTest, VariantsBecomeJavaScriptValues)
{
    NPObject* window = WindowObject();
    NPClass bare = {};
    NPObject* plain = Keep(NPN_CreateObject(&m_instance, &bare));
    struct Case {
        NPVariant value;
        const char* check;
    };
    // The checks run in the page with strict equality, so null and undefined count as different
    // and 'p === -4' needs a number. The window comes back as the very object it stands for, while
    // an object of a foreign class turns into undefined. The split literal keeps the letter b from
    // being read as a further digit of the escape before it.
    const Case cases[] = {
        {VoidVariant(), "p === undefined"},
        {[] { NPVariant v = VoidVariant(); v.type = NPVariantType_Null; return v; }(), "p === null"},
        {BoolVariant(true), "p === true"},
        {IntVariant(-4), "p === -4"},
        {DoubleVariant(2.5), "p === 2.5"},
        {StringVariant("caf\xC3\xA9"), "p === 'caf\\u00e9' && p.length === 4"},
        // Bytes that are no UTF-8 are replaced, not refused.
        {StringVariant("a\xFF" "b"), "p === 'a\\ufffdb'"},
        {StringVariant("x\0y", 3), "p.length === 3"},
        {ObjectVariant(window), "p === this"},
        {ObjectVariant(plain), "p === undefined"},
    };
    for (const Case& c : cases) {
        // The value is stored on the window, which makes it the global p that the check then
        // reads.
        ASSERT_TRUE(NPN_SetProperty(&m_instance, window, Id("p"), &c.value)) << c.check;
        NPVariant ok = Eval(c.check);
        // The type is tested as well, because boolValue means something only in a variant of type
        // Bool.
        EXPECT_EQ(NPVariantType_Bool, ok.type) << c.check;
        EXPECT_TRUE(ok.value.boolValue) << c.check;
    }
}

TEST_F(NPScriptingTest, PropertiesAreReadWrittenAndRemovedByName)
{
    NPObject* window = WindowObject();
    // The variable nothing exists but holds undefined, which separates the two questions:
    // NPN_HasProperty asks whether the name is there, NPN_HasMethod looks at its value.
    Eval("var answer = 42; function f() {}; var nothing = undefined;");
    NPVariant value = VoidVariant();
    ASSERT_TRUE(NPN_GetProperty(&m_instance, window, Id("answer"), &value));
    EXPECT_EQ(42.0, value.value.doubleValue);
    EXPECT_TRUE(NPN_HasProperty(&m_instance, window, Id("answer")));
    EXPECT_TRUE(NPN_HasProperty(&m_instance, window, Id("nothing")));
    EXPECT_FALSE(NPN_HasProperty(&m_instance, window, Id("missing")));
    EXPECT_TRUE(NPN_HasMethod(&m_instance, window, Id("f")));
    // A property whose value is not undefined counts as a method.
    EXPECT_TRUE(NPN_HasMethod(&m_instance, window, Id("answer")));
    EXPECT_FALSE(NPN_HasMethod(&m_instance, window, Id("nothing")));
    EXPECT_FALSE(NPN_HasMethod(&m_instance, window, Id("missing")));

    // A missing property reads as undefined, which is Null to the plug-in.
    ASSERT_TRUE(NPN_GetProperty(&m_instance, window, Id("missing"), &value));
    EXPECT_EQ(NPVariantType_Null, value.type);

    // Integer identifiers are refused by the reading, testing and removing calls below.
    // NPN_GetProperty still writes the result first, turning the Int32 into Void.
    NPIdentifier number = NPN_GetIntIdentifier(1);
    value = IntVariant(3);
    EXPECT_FALSE(NPN_GetProperty(&m_instance, window, number, &value));
    EXPECT_EQ(NPVariantType_Void, value.type);
    EXPECT_FALSE(NPN_HasProperty(&m_instance, window, number));
    EXPECT_FALSE(NPN_HasMethod(&m_instance, window, number));
    EXPECT_FALSE(NPN_RemoveProperty(&m_instance, window, number));

    NPObject* object = ObjectOf("({gone: 1})");
    EXPECT_TRUE(NPN_RemoveProperty(&m_instance, object, Id("gone")));
    EXPECT_FALSE(NPN_HasProperty(&m_instance, object, Id("gone")));
    // The same removal succeeded a moment ago; a property that is no longer there answers false.
    EXPECT_FALSE(NPN_RemoveProperty(&m_instance, object, Id("gone")));
    // The page's own objects stay.
    EXPECT_FALSE(NPN_RemoveProperty(&m_instance, window, Id("top")));
    EXPECT_EQ("object", Type("typeof top"));

    // The euro sign serves as name and value alike, so names too have to be decoded from UTF-8.
    NPVariant text = StringVariant("\xE2\x82\xAC");
    ASSERT_TRUE(NPN_SetProperty(&m_instance, object, Id("\xE2\x82\xAC"), &text));
    EXPECT_TRUE(NPN_HasProperty(&m_instance, object, Id("\xE2\x82\xAC")));
    // This name is the character U+00E2, whose number equals the first byte of the euro sign in
    // UTF-8. It must not be taken for the property just set.
    EXPECT_FALSE(NPN_HasProperty(&m_instance, object, Id("\xC3\xA2")));
}

TEST_F(NPScriptingTest, AScriptObjectKeepsItsObjectThroughCompactingCollections)
{
    NPObject* object = ObjectOf("({v: 42, s: 'kept'})");
    ASSERT_NE(nullptr, object);
    // Garbage that moves what survives.
    Eval("var junk = []; for (var i = 0; i < 2000; i++) junk.push({i: i}); junk = null;");
    JSContext* context = m_page->GetContext();
    // A shrinking collection may move live objects, so a script object has to hold its target
    // where the collector sees it and updates it; a bare pointer would go stale. Repeating it also
    // covers an object that has moved before.
    for (int i = 0; i < 3; ++i) {
        JS::PrepareForFullGC(context);
        JS::NonIncrementalGC(context, JS::GCOptions::Shrink, JS::GCReason::API);
    }
    NPVariant value = VoidVariant();
    ASSERT_TRUE(NPN_GetProperty(&m_instance, object, Id("s"), &value));
    EXPECT_EQ("kept", VariantText(value));
    NPN_ReleaseVariantValue(&value);
    // Running a script on the object takes another way to it than reading a property, and it too
    // must find the moved object.
    NPVariant v = Eval("v", object);
    EXPECT_EQ(42.0, v.value.doubleValue);

    // Once released its object may go.
    NPObject* passing = ObjectOf("({})");
    // ObjectOf has just put the object last in m_objects. It is taken out before the release by
    // hand, so the list does not keep a pointer whose reference has been given up.
    m_objects.pop_back();
    NPN_ReleaseObject(passing);
    JS::PrepareForFullGC(context);
    // Nothing is expected afterwards: the test passes if the collector gets through the heap once
    // the script object has let go of its target.
    JS::NonIncrementalGC(context, JS::GCOptions::Shrink, JS::GCReason::API);
}

TEST_F(NPScriptingTest, APlugInThatCallsWithoutRunningScriptsDoesNotRunThePageOutOfMemory)
{
    NPObject* window = WindowObject();
    Eval("var o = {};");
    // The euro sign does not fit into Latin-1, so the engine stores two bytes for each of the 201
    // characters. At about 400 bytes a round, 20,000 rounds write some 8 MB of text.
    const std::string text = std::string(200, 'x') + "\xE2\x82\xAC";
    int failures = 0;
    // No script runs inside the loop, so memory has to be reclaimed by way of the property calls
    // themselves.
    for (int i = 0; i < 20000 && failures == 0; ++i) {
        NPVariant holder = VoidVariant();
        NPVariant read = VoidVariant();
        NPVariant value = StringVariant(text.c_str());
        // A new name each time: the engine keeps an atom of each until it
        // collects.
        const std::string name = "t" + std::to_string(i);
        // The calls depend on one another and stop at the first that fails. The number recorded is
        // the round plus one, so a failure in round 0 is not mistaken for success.
        if (!NPN_GetProperty(&m_instance, window, Id("o"), &holder) || holder.type != NPVariantType_Object ||
            !NPN_SetProperty(&m_instance, holder.value.objectValue, Id(name.c_str()), &value) ||
            !NPN_GetProperty(&m_instance, holder.value.objectValue, Id(name.c_str()), &read) ||
            read.type != NPVariantType_String ||
            !NPN_RemoveProperty(&m_instance, holder.value.objectValue, Id(name.c_str())))
            failures = i + 1;
        // Both variants began as Void, so they can be released even if the chain stopped before
        // filling them. The holder goes last because its object is used up to the removal.
        NPN_ReleaseVariantValue(&read);
        NPN_ReleaseVariantValue(&holder);
    }
    EXPECT_EQ(0, failures) << "the call that failed";
}

TEST_F(NPScriptingTest, ThePageOffersNothingBeyondTheLanguageAndItsLocation)
{
    // Asking with typeof works for names that do not exist, where merely using them would throw.
    // The list mixes functions known from JavaScript shells with those of browsers and module
    // loaders.
    for (const char* name : {"print", "load", "read", "readline", "quit", "os", "system", "snarf", "XMLHttpRequest",
                             "fetch", "require", "File"})
        EXPECT_EQ("undefined", Type((std::string("typeof ") + name).c_str())) << name;
    EXPECT_EQ("function", Type("typeof JSON.parse"));
    // The location cannot be changed by a movie.
    Eval("location = 'elsewhere'; window.location = 'elsewhere';");
    EXPECT_EQ("test.html", Type("location + ''"));
    // Read without adding a text, so the answer also shows that window.location is itself a plain
    // string; an object would come out as "?".
    EXPECT_EQ("test.html", Type("window.location"));
}

// A plain test without the fixture, which comes with a page in m_page: another page on the same
// thread would be refused.
TEST(NPScriptPageTest, OneThreadHasOnePage)
{
    std::unique_ptr<CNPScriptPage> page = CNPScriptPage::Create();
    ASSERT_TRUE(page);
    EXPECT_EQ(page.get(), CNPScriptPage::FromContext(page->GetContext()));
    EXPECT_FALSE(CNPScriptPage::Create());
    // The old page must be gone before the next is created. Assigning the new one straight to the
    // old pointer would call Create while the first page still lives, and get null.
    page.reset();
    std::unique_ptr<CNPScriptPage> again = CNPScriptPage::Create();
    EXPECT_TRUE(again);
}

TEST_F(NPScriptingTest, AnEndlessScriptIsStoppedAndTheContextStaysUsable)
{
    NPObject* window = WindowObject();
    const char* endless = "while (true) {}";
    NPString text = {endless, static_cast<uint32_t>(std::strlen(endless))};
    NPVariant result = IntVariant(9);
    // Covers both stopped scripts below, and has to be matched by GetCapturedStderr before the
    // test ends.
    testing::internal::CaptureStderr();
    // The loop has no way out, so this returns because the engine is interrupted. The test
    // therefore lasts as long as the time limit, once here and once for spin.
    EXPECT_FALSE(NPN_Evaluate(&m_instance, window, &text, &result));
    EXPECT_EQ(NPVariantType_Void, result.type);
    // A function the plug-in calls is held to the same limit.
    Eval("function spin() { for (;;) {} }");
    result = IntVariant(9);
    // The same stop answers true here and false above, in line with how the two calls report a
    // script that throws.
    EXPECT_TRUE(NPN_Invoke(&m_instance, window, Id("spin"), nullptr, 0, &result));
    EXPECT_EQ(NPVariantType_Void, result.type);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find("A plug-in's script was stopped")) << said;
    EXPECT_EQ("number", Type("typeof (6 * 7)"));
}
