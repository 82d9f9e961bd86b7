#pragma once

#include <map>
#include <string>
#include <vector>

namespace brelin::testing {

// The variables a started program gets, by name. Built from this process's environment or from
// nothing; `entries()` is the NAME=VALUE list exec wants.
class Environment {
public:
    Environment() = default;
    // This process's environment as it is now.
    static Environment current();

    void set(const std::string& name, const std::string& value) { variables_[name] = value; }
    void erase(const std::string& name) { variables_.erase(name); }
    bool contains(const std::string& name) const { return variables_.contains(name); }
    // The value, or an empty text when the name is not set.
    std::string get(const std::string& name) const;
    // This environment with `changes` set over it.
    Environment with(const std::map<std::string, std::string>& changes) const;
    std::vector<std::string> entries() const;
    const std::map<std::string, std::string>& variables() const { return variables_; }

    bool operator==(const Environment&) const = default;

private:
    std::map<std::string, std::string> variables_;
};

// Points this process's own environment at another one while it lives (for libraries that read it
// in process: X11, AT-SPI, GSettings), and puts every variable back as it was afterwards.
class EnvironmentOverride {
public:
    explicit EnvironmentOverride(const Environment& environment);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    Environment previous_;
};

} // namespace brelin::testing
