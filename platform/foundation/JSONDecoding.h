#pragma once

// Decoding JSON documents into records, over nlohmann-json, with the rules of
// the platform's decoder: an absent key and null are the same for an optional
// value; any other type where a string, array or object is expected fails the
// whole document; keys are matched exactly; keys nobody asks for are ignored.
// A failure carries an error described as the platform's decoder describes it.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "NSError.h"

namespace platform::json {

inline constexpr const char* NSCocoaErrorDomain = "NSCocoaErrorDomain";
enum : long {
    NSCoderReadCorruptError = 4864,     // not JSON, or a value of the wrong type
    NSCoderValueNotFoundError = 4865,   // null where a value is required
};

// Why a document did not decode; what() says where, for developers.
class DecodingError : public std::runtime_error {
public:
    DecodingError(long code, const std::string& detail) : std::runtime_error(detail), code_(code) {}
    long code() const { return code_; }
    // The sentence a user would read, worded as the platform's decoder words it.
    std::string localizedDescription() const;
    objc::Ref<NSError> toNSError() const;

private:
    long code_;
};

class KeyedContainer;
class UnkeyedContainer;

// Where a value lies, as a chain to the document's root: spelled out only for an error.
struct Location {
    const Location* parent = nullptr;
    const char* key = nullptr;  // in an object; else `index` in an array
    std::size_t index = 0;
    std::string text() const;
};

// One value of the document and where it lies.
class Decoder {
public:
    Decoder(nlohmann::json& value, const Location& location) : value_(value), location_(location) {}
    // The value as an object; throws unless it is one.
    KeyedContainer keyedContainer();
    // The value as an array; throws unless it is one.
    UnkeyedContainer unkeyedContainer();

private:
    void require(bool isExpectedType, const char* expected) const;
    nlohmann::json& value_;
    const Location& location_;
};

class KeyedContainer {
public:
    KeyedContainer(nlohmann::json& object, const Location& location) : object_(object), location_(location) {}
    // Nothing for an absent key or null; throws for any other type than a string.
    std::optional<std::string> decodeStringIfPresent(const char* key);
    // Nothing for an absent key or null; otherwise the array, each element through `element`.
    template <class F>
    auto decodeArrayIfPresent(const char* key, F&& element)
        -> std::optional<std::vector<std::invoke_result_t<F&, Decoder&>>>;

private:
    // The value under `key`, or nothing when it is absent or null.
    nlohmann::json* presentValue(const char* key);
    nlohmann::json& object_;
    const Location& location_;
};

class UnkeyedContainer {
public:
    UnkeyedContainer(nlohmann::json& array, const Location& location) : array_(array), location_(location) {}
    // Every element through `element`, in order; an element that fails fails the whole.
    template <class F>
    auto decodeEach(F&& element) -> std::vector<std::invoke_result_t<F&, Decoder&>> {
        std::vector<std::invoke_result_t<F&, Decoder&>> out;
        // No reserve: one large request while the document is alive made glibc consolidate
        // its free lists and nearly doubled the decode's cost (bench_feeds).
        Location here{&location_, nullptr, 0};
        for (auto& item : array_) {
            Decoder decoder(item, here);
            out.push_back(element(decoder));
            ++here.index;
        }
        return out;
    }

private:
    nlohmann::json& array_;
    const Location& location_;
};

template <class F>
auto KeyedContainer::decodeArrayIfPresent(const char* key, F&& element)
    -> std::optional<std::vector<std::invoke_result_t<F&, Decoder&>>> {
    nlohmann::json* value = presentValue(key);
    if (!value) return std::nullopt;
    Location here{&location_, key, 0};
    return Decoder(*value, here).unkeyedContainer().decodeEach(element);
}

// Parses the bytes; throws a DecodingError when they are not one JSON document.
nlohmann::json parse(const uint8_t* bytes, std::size_t size);

// A decoded document, or the error that stopped it.
template <class T>
struct Result {
    std::optional<T> value;
    objc::Ref<NSError> error;
};

// Decodes the bytes with `top`, which reads the whole document through a Decoder.
template <class F>
auto decode(const uint8_t* bytes, std::size_t size, F&& top) -> Result<std::invoke_result_t<F&, Decoder&>> {
    try {
        nlohmann::json document = parse(bytes, size);
        Location root;
        Decoder decoder(document, root);
        return {top(decoder), nullptr};
    } catch (const DecodingError& e) {
        return {std::nullopt, e.toNSError()};
    }
}

}  // namespace platform::json
