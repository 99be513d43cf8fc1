// The macOS keychain's item calls, for generic passwords. Items are matched by their class,
// service and account; the query record stands in for the attribute dictionary those calls take.
// Safe from any thread.
#pragma once

#include <optional>
#include <string>

#include "Types.hpp"

using OSStatus = Int32;

constexpr OSStatus errSecSuccess = 0;
constexpr OSStatus errSecParam = -50;
constexpr OSStatus errSecDuplicateItem = -25299;
constexpr OSStatus errSecItemNotFound = -25300;
constexpr OSStatus errSecAuthFailed = -25293;

enum SecItemClass { kSecClassGenericPassword = 1 };

struct SecItemQuery {
    SecItemClass itemClass = kSecClassGenericPassword;  // kSecClass
    std::optional<std::string> service;                 // kSecAttrService; none matches any
    std::optional<std::string> account;                 // kSecAttrAccount; none matches any
    std::optional<std::string> label;                   // kSecAttrLabel
    std::optional<std::string> valueData;               // kSecValueData
    bool returnData = false;                            // kSecReturnData
    bool matchLimitOne = false;                         // kSecMatchLimit = kSecMatchLimitOne
};

// The data of the first matching item into `result` when the query asks for it (with a limit of one).
OSStatus SecItemCopyMatching(const SecItemQuery& query, std::string* result);
// Changes every matching item: its data and label, where `attributesToUpdate` gives them.
OSStatus SecItemUpdate(const SecItemQuery& query, const SecItemQuery& attributesToUpdate);
// Creates an item; it needs a service and an account, and must not exist yet.
OSStatus SecItemAdd(const SecItemQuery& attributes);
OSStatus SecItemDelete(const SecItemQuery& query);
