#pragma once

// The simulated host app process: its folders, the injection of libraries at
// start (as a device does), its launch and its moves between background and
// foreground. One HostApp is one life of the host process.

#include <filesystem>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    std::filesystem::path dataRoot;  // containers live here
    std::filesystem::path bundle;    // the app bundle (Facebook.app) with its Frameworks folder
    // Libraries loaded before launch, in order. When empty, the environment
    // variable DYLD_INSERT_LIBRARIES (colon-separated) is used.
    std::vector<std::string> insertLibraries;
    bool noInject = false;  // the host alone
};

class HostApp {
public:
    explicit HostApp(HostOptions options);

    // The bundle built beside an executable: <dir of exe>/../Facebook.app.
    static std::filesystem::path defaultBundle();
    // The library built beside an executable: <dir of exe>/../lib/libvorl.so.
    static std::filesystem::path defaultLibrary();

    // Loads the injected libraries (their load-time code runs now), then
    // launches: key window with the tab bar root, launch events. Once only.
    // Returns false (with a reason) when a library cannot be loaded.
    bool launch(std::string* error = nullptr);
    bool launched() const { return launched_; }
    void enterBackground();
    void enterForeground();
    bool inBackground() const { return background_; }

private:
    bool inject(std::string* error);
    HostOptions options_;
    bool launched_ = false;
    bool background_ = false;
};

}  // namespace host
