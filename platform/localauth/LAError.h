#pragma once

// The local-authentication service's error domain and its codes.

inline constexpr const char* LAErrorDomain = "LAErrorDomain";

enum LAError : long {
    LAErrorAuthenticationFailed = -1,
    LAErrorUserCancel = -2,
    LAErrorUserFallback = -3,
    LAErrorSystemCancel = -4,
    LAErrorPasscodeNotSet = -5,
    LAErrorBiometryNotAvailable = -6,
    LAErrorBiometryNotEnrolled = -7,
    LAErrorBiometryLockout = -8,
    LAErrorAppCancel = -9,
    LAErrorInvalidContext = -10,
};

// The policies a context evaluates; this platform knows the device-owner one.
enum LAPolicy : long {
    LAPolicyDeviceOwnerAuthentication = 2,
};

enum LABiometryType : long {
    LABiometryTypeNone = 0,
    LABiometryTypeTouchID = 1,
    LABiometryTypeFaceID = 2,
};
