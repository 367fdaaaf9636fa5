// The app's identity comes from its bundle's Info.plist: the containers'
// folders on disk, the user defaults' file and NSBundle's answers.

#include <stdexcept>

#include "FoundationTestSupport.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PropertyList.h"

namespace fs = std::filesystem;

namespace {

// Fixture over `TempDataRoot`, whose `root_` is the data root. It adds the main bundle lookup and
// a helper that writes a second bundle there.
class BundleIdentity : public TempDataRoot {
protected:
    static objc::ObjectRef mainBundle() {
        return objc::send<objc::ObjectRef>(objc::requireClass("NSBundle"), SEL_("mainBundle"));
    }
    // A bundle in the data root whose Info.plist holds `info` (none when empty).
    fs::path bundleWith(const std::string& info) {
        // Always the same Other.app folder, so the refusal test removes it between cases to keep
        // an earlier Info.plist from remaining.
        fs::path bundle = root_ / "Other.app";
        fs::create_directories(bundle);
        if (!info.empty()) writeFile(bundle / "Info.plist", info);
        return bundle;
    }
};

// The host's data from earlier runs stays where it was.
TEST_F(BundleIdentity, TheHostsFoldersKeepTheirNames) {
    auto& containers = platform::Containers::shared();
    EXPECT_EQ(containers.app, root_ / "Containers/Data/Application/Facebook");
    EXPECT_EQ(containers.group, root_ / "Containers/Shared/AppGroup/group.com.facebook.Facebook");
    EXPECT_EQ(containers.groupContainer("group.com.facebook.Facebook"), containers.group);
    EXPECT_EQ(containers.groupContainer("group.other"), fs::path());
    // The defaults file is named after the bundle identifier and lives in the preferences folder.
    EXPECT_EQ(NSUserDefaults::storePath(), containers.preferences() / "com.facebook.Facebook.plist");
}

TEST_F(BundleIdentity, TheMainBundleAnswersFromItsInfoPlist) {
    objc::ObjectRef bundle = mainBundle();
    EXPECT_EQ(objc::textOf(objc::send<objc::ObjectRef>(bundle, SEL_("bundleIdentifier"))), "com.facebook.Facebook");
    EXPECT_EQ(objc::textOf(
                  objc::send<objc::ObjectRef>(bundle, SEL_("objectForInfoDictionaryKey:"), objc::str("CFBundleName"))),
              "Facebook");
    // A key the Info.plist lacks gives nil.
    EXPECT_FALSE(objc::send<objc::ObjectRef>(bundle, SEL_("objectForInfoDictionaryKey:"), objc::str("NoSuchKey")));
    auto info = objc::send<objc::ObjectRef>(bundle, SEL_("infoDictionary"));
    // The whole info dictionary can be reached too, including the application-groups key.
    EXPECT_TRUE(
        objc::send<objc::ObjectRef>(info, SEL_("objectForKey:"), objc::str("com.apple.security.application-groups")));
}

TEST_F(BundleIdentity, AnotherBundleGivesItsOwnNames) {
    fs::path bundle = bundleWith(
        "<plist version=\"1.0\"><dict>"
        "<key>CFBundleIdentifier</key><string>org.example.Other</string>"
        "<key>CFBundleName</key><string>Other</string>"
        "</dict></plist>");
    auto& containers = platform::Containers::shared();
    // Re-roots the containers at `root_` with this bundle. Every answer after this follows the new
    // Info.plist, NSBundle's included.
    containers.configure(root_, bundle);
    EXPECT_EQ(containers.app, root_ / "Containers/Data/Application/Other");
    // This Info.plist has no application-groups key, so there is no group folder, and even an
    // empty group name gives an empty path.
    EXPECT_EQ(containers.group, fs::path()) << "no app group";
    EXPECT_EQ(containers.groupContainer(""), fs::path());
    EXPECT_EQ(NSUserDefaults::storePath(), containers.preferences() / "org.example.Other.plist");
    EXPECT_EQ(objc::textOf(objc::send<objc::ObjectRef>(mainBundle(), SEL_("bundleIdentifier"))), "org.example.Other");
}

// Without a name the app's data has no place: the containers stay as they were.
TEST_F(BundleIdentity, ABundleThatDoesNotNameTheAppIsRefused) {
    // The refused cases are: no Info.plist, text that isn't a property list, no identifier, no
    // name, and a name with "../" that would climb out of the Application folder.
    const std::string cases[] = {
        "",
        "not a property list",
        "<plist version=\"1.0\"><dict><key>CFBundleName</key><string>Other</string></dict></plist>",
        "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>org.example.Other</string></dict></plist>",
        "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>org.example.Other</string>"
        "<key>CFBundleName</key><string>../Other</string></dict></plist>",
    };
    auto& containers = platform::Containers::shared();
    fs::path app = containers.app;
    for (const std::string& info : cases) {
        SCOPED_TRACE(info);
        fs::remove_all(root_ / "Other.app");
        // `configure` must throw and leave the app folder as it was, even though each call passes
        // a different root.
        EXPECT_THROW(containers.configure(root_ / "elsewhere", bundleWith(info)), std::runtime_error);
        EXPECT_EQ(containers.app, app);
    }
}

}  // namespace
