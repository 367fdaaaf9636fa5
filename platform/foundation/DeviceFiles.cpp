/*
 * Maps an absolute device path under <data root>/Device.
 */
#include "DeviceFiles.h"

#include "Containers.h"

namespace platform {

std::filesystem::path deviceRoot() { return Containers::shared().dataRoot / "Device"; }

std::filesystem::path deviceFile(const std::string& path) {
    // relative_path drops the root: "/Library/X" becomes deviceRoot()/Library/X.
    return deviceRoot() / std::filesystem::path(path).relative_path();
}

}  // namespace platform
