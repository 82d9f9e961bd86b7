/*
 * Copies the process's environment into a map of names and values, and can put such a map in place
 * of the whole environment. EnvironmentOverride saves the current variables before replacing them
 * and restores them in its destructor, so nested overrides must end in reverse order. The change
 * reaches every thread of the process.
 */
#include "tests/Support/Environment.h"

#include <cstdlib>

extern char** environ;

namespace brelin::testing {

Environment Environment::current() {
    Environment result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text(*entry);
        // Only the first equals sign splits the entry: A=b=c becomes the name A with the value
        // b=c.
        std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            result.set(text.substr(0, equals), text.substr(equals + 1));
    }
    return result;
}

std::string Environment::get(const std::string& name) const {
    auto found = variables_.find(name);
    return found == variables_.end() ? std::string() : found->second;
}

Environment Environment::with(const std::map<std::string, std::string>& changes) const {
    Environment result = *this;
    for (const auto& [name, value] : changes)
        result.set(name, value);
    return result;
}

std::vector<std::string> Environment::entries() const {
    std::vector<std::string> result;
    result.reserve(variables_.size());
    for (const auto& [name, value] : variables_)
        result.push_back(name + "=" + value);
    return result;
}

namespace {

void replaceProcessEnvironment(const Environment& environment) {
    // A copy to walk through, since unsetenv changes the list that environ points at.
    Environment current = Environment::current();
    for (const auto& [name, value] : current.variables())
        if (!environment.contains(name))
            ::unsetenv(name.c_str());
    for (const auto& [name, value] : environment.variables())
        ::setenv(name.c_str(), value.c_str(), 1);
}

} // namespace

EnvironmentOverride::EnvironmentOverride(const Environment& environment) : previous_(Environment::current()) {
    replaceProcessEnvironment(environment);
}

EnvironmentOverride::~EnvironmentOverride() {
    replaceProcessEnvironment(previous_);
}

} // namespace brelin::testing
