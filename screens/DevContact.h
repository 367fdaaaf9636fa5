#pragma once

// The developer's profiles that the settings page links to. Each opens in
// the service's app when the device can open that app's addresses, and on
// the service's web site otherwise.

#include <string>
#include <vector>

namespace vorl {

class DevContact {
public:
    enum Case { twitter, instagram };

    constexpr DevContact(Case value) : value_(value) {}

    // Every contact, in the order the settings page lists them.
    static std::vector<DevContact> all();

    std::string title() const;
    void openLink() const;

    Case value() const { return value_; }
    friend bool operator==(DevContact, DevContact) = default;

private:
    Case value_;
};

}  // namespace vorl
