#include "TweakDesc.h"

TweakDesc::TweakDesc(std::optional<std::string> emoji, std::optional<std::string> forApp,
                     std::optional<std::string> link, std::optional<std::string> title)
    : emoji(std::move(emoji)), forApp(std::move(forApp)), link(std::move(link)), title(std::move(title)) {}

TweakDesc::TweakDesc(platform::json::Decoder& decoder) : TweakDesc(decoder.keyedContainer()) {}

// Members are initialised in the order they are declared, which is the order the keys are read in.
TweakDesc::TweakDesc(platform::json::KeyedContainer entry)
    : emoji(entry.decodeStringIfPresent("emoji")),
      forApp(entry.decodeStringIfPresent("forApp")),
      link(entry.decodeStringIfPresent("link")),
      title(entry.decodeStringIfPresent("title")) {}

std::string TweakDesc::name() const {
    if (!emoji || !title || !forApp) return {};
    return *emoji + "  " + *title + " for " + *forApp;
}
