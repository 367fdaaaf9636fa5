#include "FoundationTestSupport.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"

namespace {

using UserDefaults = TempDataRoot;

bool readBool(const char* key) {
    auto defaults = objc::send<objc::ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    return objc::send<bool>(defaults, SEL_("boolForKey:"), objc::str(key));
}

TEST_F(UserDefaults, ValuesSurviveANewProcess) {
    auto defaults = objc::send<objc::ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    objc::send(defaults, SEL_("setBool:forKey:"), true, objc::str("disableMark"));
    objc::send(defaults, SEL_("setBool:forKey:"), true, objc::str("likeConfirmation"));
    objc::send(defaults, SEL_("removeObjectForKey:"), objc::str("likeConfirmation"));
    defaults = nullptr;

    NSUserDefaults::resetStandard();  // the next life of the process reads the file again
    EXPECT_TRUE(readBool("disableMark"));
    EXPECT_FALSE(readBool("likeConfirmation"));
    EXPECT_FALSE(readBool("neverStored"));
}

TEST_F(UserDefaults, BoolsReadFromNumbersAndTexts) {
    struct Case {
        objc::ObjectRef value;
        bool expected;
    };
    const Case cases[] = {
        {NSNumber::make(true), true},  {NSNumber::make(0L), false},     {NSNumber::make(2L), true},
        {objc::str("YES"), true},      {objc::str("true"), true},       {objc::str("1"), true},
        {objc::str("NO"), false},      {objc::str("yes please"), false}, {NSNumber::make(0.0), false},
    };
    for (const auto& c : cases) {
        NSUserDefaults::standard().setObject("key", c.value);
        EXPECT_EQ(readBool("key"), c.expected) << objc::textOf(objc::send<objc::ObjectRef>(c.value, SEL_("description")));
    }
}

TEST_F(UserDefaults, AnUnreadableFileIsKeptAsideNotOverwritten) {
    const std::string garbage = "this is not a property list";
    writeFile(NSUserDefaults::storePath(), garbage);
    std::size_t before = platform::Transcript::shared().size();

    EXPECT_FALSE(readBool("disableMark"));
    NSUserDefaults::standard().setObject("disableMark", NSNumber::make(true));

    auto aside = NSUserDefaults::storePath();
    aside += ".corrupt";
    EXPECT_EQ(readFile(aside), garbage);
    bool logged = false;
    for (auto& line : platform::Transcript::shared().since(before))
        logged = logged || line.find("could not be read") != std::string::npos;
    EXPECT_TRUE(logged);
    NSUserDefaults::resetStandard();
    EXPECT_TRUE(readBool("disableMark")) << "the new store is written beside the kept file";
}

}  // namespace

namespace {

TEST_F(UserDefaults, StoresACopyAndRefusesWhatNoPropertyListHolds) {
    auto defaults = objc::send<objc::ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    auto text = NSMutableString::make("YES");
    objc::send(defaults, SEL_("setObject:forKey:"), text, objc::str("typed"));
    text->text = "NO";
    EXPECT_TRUE(readBool("typed")) << "a later change to the caller's object does not reach the defaults";

    objc::send(defaults, SEL_("setObject:forKey:"), objc::makeObject(objc_getClass("NSObject")), objc::str("odd"));
    EXPECT_EQ(NSUserDefaults::standard().objectForKey("odd"), nullptr);
    objc::send(defaults, SEL_("setBool:forKey:"), true, objc::str("after"));
    NSUserDefaults::resetStandard();
    EXPECT_TRUE(readBool("after")) << "later values are still saved";
    EXPECT_TRUE(readBool("typed"));
}

}  // namespace
