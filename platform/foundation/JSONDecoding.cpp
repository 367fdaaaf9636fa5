#include "JSONDecoding.h"

namespace platform::json {

namespace {

std::string typeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            return "a dictionary";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::null:
            return "a null value";
        default:
            return "a number";
    }
}

}  // namespace

// As the platform's decoder spells a coding path: "tweakDesc.Index 2.title".
std::string Location::text() const {
    if (!parent) return "the document's top level";
    std::string here = key ? std::string(key) : "Index " + std::to_string(index);
    return parent->parent ? parent->text() + "." + here : here;
}

std::string DecodingError::localizedDescription() const {
    return code_ == NSCoderValueNotFoundError ? "The data couldn’t be read because it is missing."
                                              : "The data couldn’t be read because it isn’t in the correct format.";
}

objc::Ref<NSError> DecodingError::toNSError() const { return NSError::make(NSCocoaErrorDomain, code_, localizedDescription()); }

nlohmann::json parse(const uint8_t* bytes, std::size_t size) {
    // Without exceptions from the parser: a failed parse is the common case for bad input, not an exceptional one.
    nlohmann::json document = nlohmann::json::parse(bytes, bytes + size, nullptr, false);
    if (document.is_discarded()) throw DecodingError(NSCoderReadCorruptError, "The given data was not valid JSON.");
    return document;
}

// Null where an object or array is required is a missing value; any other type is the wrong format.
void Decoder::require(bool isExpectedType, const char* expected) const {
    if (isExpectedType) return;
    if (value_.is_null())
        throw DecodingError(NSCoderValueNotFoundError,
                            std::string("Expected ") + expected + " at " + location_.text() + " but found null instead.");
    throw DecodingError(NSCoderReadCorruptError, std::string("Expected to decode ") + expected + " at " +
                                                     location_.text() + " but found " + typeName(value_) + " instead.");
}

KeyedContainer Decoder::keyedContainer() {
    require(value_.is_object(), "a dictionary");
    return {value_, location_};
}

UnkeyedContainer Decoder::unkeyedContainer() {
    require(value_.is_array(), "an array");
    return {value_, location_};
}

nlohmann::json* KeyedContainer::presentValue(const char* key) {
    auto found = object_.find(key);
    if (found == object_.end() || found->is_null()) return nullptr;
    return &*found;
}

std::optional<std::string> KeyedContainer::decodeStringIfPresent(const char* key) {
    nlohmann::json* value = presentValue(key);
    if (!value) return std::nullopt;
    if (!value->is_string()) {
        Location at{&location_, key, 0};
        throw DecodingError(NSCoderReadCorruptError,
                            "Expected to decode a string at " + at.text() + " but found " + typeName(*value) + " instead.");
    }
    // The document is the decoder's own and read once: its text is taken, not copied.
    return std::move(value->get_ref<std::string&>());
}

}  // namespace platform::json
