#pragma once

#include <string>

#include "platform/runtime/Runtime.h"

// What went wrong: a domain, a code within it and a sentence for people.
struct NSError : objc_object {
    std::string domain;
    long code = 0;
    std::string description;

    static Class cls();
    static objc::Ref<NSError> make(std::string domain, long code, std::string description);
};

// The URL loading system's domain and the codes it reports.
inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
enum : long {
    NSURLErrorUnknown = -1,
    NSURLErrorCancelled = -999,
    NSURLErrorBadURL = -1000,
    NSURLErrorTimedOut = -1001,
    NSURLErrorCannotConnectToHost = -1004,
    NSURLErrorNetworkConnectionLost = -1005,
    NSURLErrorSecureConnectionFailed = -1200,
    NSURLErrorServerCertificateUntrusted = -1202,
    NSURLErrorCannotCreateFile = -3000,
};
