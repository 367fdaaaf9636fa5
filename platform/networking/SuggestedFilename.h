#pragma once

// The name under which a downloaded body is offered to the app. It comes from
// the server and the address, so it is always reduced to a bare file name: a
// server can never choose a folder.

#include <string>
#include <string_view>

namespace platform {

// What follows the last slash or backslash of `name`, without control
// characters and without leading dots; empty when nothing is left (".", "..").
std::string bareFileName(std::string_view name);

// The file name a Content-Disposition header value carries (filename* first,
// then filename); empty when it has none.
std::string contentDispositionFileName(std::string_view header);

// The Content-Disposition file name, else the last component of the address's
// path, else the address's host, else "Unknown": the first of these that is
// not empty once reduced to a bare file name.
std::string suggestedFilename(std::string_view contentDisposition, std::string_view urlPath, std::string_view host);

}  // namespace platform
