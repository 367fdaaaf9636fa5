#pragma once

// A settings row that leads somewhere: its title is a plain text (a screen the
// page opens itself) or a developer contact (opened here, on a tap in the
// developer section). The row's item arrives as `type` and is routed by kind.

#include <optional>
#include <string>
#include <variant>

#include "DevContact.h"
#include "platform/uikit/UITableViewCell.h"

struct TweakMoreCell : UITableViewCell {
    static constexpr long kDeveloperSection = 2;

    // Whatever the page hands over: a text, a contact, or a value of another kind (kept, shown nowhere).
    using Item = std::variant<std::string, vorl::DevContact, objc::ObjectRef>;

    static Class cls();

    const std::optional<Item>& type() const { return type_; }
    void setType(std::optional<Item> item);
    const std::optional<vorl::DevContact>& devContact() const { return devContact_; }
    void setDevContact(std::optional<vorl::DevContact> contact);
    const std::optional<std::string>& normalRow() const { return normalRow_; }
    void setNormalRow(std::optional<std::string> title);
    // A tap on the row: opens its contact in the developer section, nothing elsewhere.
    void handleLogic(long section);

    // Colours and font, once the platform's cell exists.
    void applyLook();

private:
    void showTitle(const std::string& title);

    std::optional<Item> type_;
    std::optional<vorl::DevContact> devContact_;
    std::optional<std::string> normalRow_;
};

namespace vorl {
// Defines the runtime class "TweakMoreCell"; run once by the library's load-time entry.
void defineTweakMoreCell();
}  // namespace vorl
