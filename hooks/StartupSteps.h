#pragma once

// The library's start-up steps, each run once at load in the order of Startup.cpp.

namespace LaunchHooks { void install(); }
namespace HostFrameworkLoader {
void loadBookmarksFramework();
void loadSharedFrameworks();
}  // namespace HostFrameworkLoader
namespace SettingsEntryHooks { void install(); }
namespace MessagingPrivacyHooks { void install(); }
namespace DarkModeOverride { void run(); }
namespace NewsFeedHooks { void install(); }
namespace StorySeenHooks { void install(); }
namespace AdBlockHooks { void install(); }
namespace VideoSaveHooks { void install(); }
namespace StorySaveHooks { void install(); }
namespace StoryAutoAdvanceHooks { void install(); }
namespace LikeConfirmationHooks { void install(); }
