// The operating system's services that the self-update needs and Linux does not have as such:
// the static code-signature check of a bundle, the user's Trash and running a tool with the
// administrator's rights. Safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "Keychain.hpp"  // OSStatus

// ---- static code signature ----

constexpr OSStatus errSecCSUnsigned = -67062;

// The static code object of a bundle on disk.
struct SecStaticCode {
    std::string path;
};

// Fails with errSecCSUnsigned when the bundle carries no code signature.
OSStatus SecStaticCodeCreateWithPath(const std::string& path, SecStaticCode* code);
// Validates the signature statically (all architectures, nested code, strict); 0 when valid.
OSStatus SecStaticCodeCheckValidity(const SecStaticCode& code);
// The signer's team identifier; empty when the signature names none.
OSStatus SecCodeCopySigningInformation(const SecStaticCode& code, std::string* teamIdentifier);

// ---- Trash ----

// Moves a file or folder to the user's Trash; true with the item's new location.
bool TrashItem(const std::string& path, std::string* resultingPath);

// ---- administrator rights ----

// Asks the user for the administrator's rights and runs the tool with its arguments as given
// (no shell); the tool's exit status, non-zero when the user refused, -1 when it could not start.
int AuthorizationRunTool(const std::string& tool, const std::vector<std::string>& arguments);
