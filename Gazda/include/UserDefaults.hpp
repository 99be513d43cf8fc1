// The add-on's user defaults: a key/value store per suite that outlives the run (the host keeps it
// with its profile).
#pragma once

#include <string>

void NSUserDefaults_setInteger(const std::string& suite, const std::string& key, long long value);
void NSUserDefaults_setBool(const std::string& suite, const std::string& key, bool value);
bool NSUserDefaults_hasObject(const std::string& suite, const std::string& key);           // objectForKey: non-nil
long long NSUserDefaults_integerForKey(const std::string& suite, const std::string& key);  // 0 when missing
bool NSUserDefaults_boolForKey(const std::string& suite, const std::string& key);          // false when missing
