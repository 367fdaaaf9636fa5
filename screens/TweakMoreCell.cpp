/*
 * Defines the runtime class TweakMoreCell, a UITableViewCell subclass that uses the platform's own
 * textLabel. setType routes an item by kind: a text goes to setNormalRow, a contact to
 * setDevContact, and any other object is only stored. Both of those routes end in showTitle. The
 * runtime accessors convert between objects and these values; a contact has no object form, so
 * reading type back answers nil for it.
 */
#include "TweakMoreCell.h"

#include "SuperSend.h"
#include "ViewBuilding.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;
using namespace vorl::view;

Class TweakMoreCell::cls() { return objc::namedClass<"TweakMoreCell">(); }

void TweakMoreCell::applyLook() {
    objc::send(this, SEL_("setBackgroundColor:"), dynamicColor("dynamicBackgroundColor"));
    ObjectRef label = objc::send<ObjectRef>(this, SEL_("textLabel"));
    if (!label) return;
    objc::send(label, SEL_("setAdjustsFontSizeToFitWidth:"), true);
    setNamedFont(label, "SanFranciscoText-Regular", 16);
    objc::send(label, SEL_("setTextColor:"), dynamicColor("dynamicTextColor"));
}

// Each kind updates only its own field. The other field keeps its earlier value, so after a text
// arrives, devContact_ still holds any contact set before.
void TweakMoreCell::setType(std::optional<Item> item) {
    type_ = std::move(item);
    if (!type_) return;
    if (const auto* text = std::get_if<std::string>(&*type_))
        setNormalRow(*text);
    else if (const auto* contact = std::get_if<vorl::DevContact>(&*type_))
        setDevContact(*contact);
}

// A missing title shows as "", which showTitle turns into a nil label text.
void TweakMoreCell::setNormalRow(std::optional<std::string> title) {
    normalRow_ = std::move(title);
    showTitle(normalRow_.value_or(""));
}

void TweakMoreCell::setDevContact(std::optional<vorl::DevContact> contact) {
    devContact_ = contact;
    if (devContact_) showTitle(devContact_->title());
}

// Every shown title also sets the disclosure indicator and reapplies the text colour.
void TweakMoreCell::showTitle(const std::string& title) {
    ObjectRef label = objc::send<ObjectRef>(this, SEL_("textLabel"));
    objc::send(label, SEL_("setText:"), title.empty() ? ObjectRef() : objc::str(title));
    objc::send(this, SEL_("setAccessoryType:"), static_cast<long>(uikit::kAccessoryDisclosureIndicator));
    objc::send(label, SEL_("setTextColor:"), dynamicColor("dynamicTextColor"));
}

// Only section 2 with a contact present does anything, and the contact's openLink does the
// opening.
void TweakMoreCell::handleLogic(long section) {
    if (section == kDeveloperSection && devContact_) devContact_->openLink();
}

namespace {

ObjectRef TweakMoreCell_initWithStyle(id self, SEL cmd, long style, id identifier) {
    ObjectRef initialised = vorl::sendSuper<ObjectRef>(TweakMoreCell::cls(), self, cmd, style, identifier);
    if (initialised) objc::self<TweakMoreCell>(initialised).applyLook();
    return initialised;
}

// As messages, `type` carries an object: a string is a row title, anything else shows nothing.
void TweakMoreCell_setType(id self, SEL, id value) {
    // A string goes in as text, so normalRow answers it afterwards as well. Nil clears the stored
    // type but leaves the label as it was.
    auto& cell = objc::self<TweakMoreCell>(self);
    if (!value)
        cell.setType(std::nullopt);
    else if (objc::as<NSString>(value))
        cell.setType(objc::textOf(value));
    else
        cell.setType(ObjectRef(value));
}
// Each read makes a new string object from the stored text.
ObjectRef TweakMoreCell_type(id self, SEL) {
    const auto& item = objc::self<TweakMoreCell>(self).type();
    if (!item) return nullptr;
    if (const auto* text = std::get_if<std::string>(&*item)) return objc::str(*text);
    if (const auto* other = std::get_if<ObjectRef>(&*item)) return *other;
    return nullptr;  // a contact is a value of the library's own, with no object form
}
void TweakMoreCell_setNormalRow(id self, SEL, id title) {
    auto& cell = objc::self<TweakMoreCell>(self);
    cell.setNormalRow(title ? std::optional(objc::textOf(title)) : std::nullopt);
}
ObjectRef TweakMoreCell_normalRow(id self, SEL) {
    const auto& title = objc::self<TweakMoreCell>(self).normalRow();
    return title ? objc::str(*title) : nullptr;
}
void TweakMoreCell_handleLogic(id self, SEL, long section) { objc::self<TweakMoreCell>(self).handleLogic(section); }

}  // namespace

void vorl::defineTweakMoreCell() {
    objc::ClassBuilder("TweakMoreCell", "UITableViewCell")
        .instances<TweakMoreCell>()
        .method("initWithStyle:reuseIdentifier:", &TweakMoreCell_initWithStyle)
        .method("type", &TweakMoreCell_type)
        .method("setType:", &TweakMoreCell_setType)
        .method("normalRow", &TweakMoreCell_normalRow)
        .method("setNormalRow:", &TweakMoreCell_setNormalRow)
        .method("handleLogic:", &TweakMoreCell_handleLogic)
        .build();
}
