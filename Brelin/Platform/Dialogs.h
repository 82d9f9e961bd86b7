#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brelin {

// A modal alert. Buttons are listed in the order they are added; the first is the default one.
struct Alert {
    std::string messageText;
    std::string informativeText;
    std::vector<std::string> buttons; // an alert without buttons gets one "OK" button
    bool operator==(const Alert&) const = default;
};

// A panel for choosing an existing file.
struct OpenPanel {
    std::vector<std::string> allowedContentTypes; // uniform type identifiers; empty allows all
    bool allowsMultipleSelection = false;
    bool operator==(const OpenPanel&) const = default;
};

// A panel for choosing where to save a file.
struct SavePanel {
    std::string nameFieldStringValue;
    std::vector<std::string> allowedContentTypes;
    bool operator==(const SavePanel&) const = default;
};

// Uniform type identifiers the panels are limited to.
namespace contentTypes {
inline constexpr const char* propertyList = "com.apple.property-list";
inline constexpr const char* plainText = "public.plain-text";
inline constexpr const char* tabSeparatedText = "public.tab-separated-values-text";
} // namespace contentTypes

// Modal dialogs. Each call returns when the user has answered.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The index of the button the user pressed (0 for the first).
    virtual int runAlert(const Alert& alert) = 0;
    // The chosen file; no value when the user cancelled.
    virtual std::optional<std::filesystem::path> runOpenPanel(const OpenPanel& panel) = 0;
    virtual std::optional<std::filesystem::path> runSavePanel(const SavePanel& panel) = 0;
};

} // namespace brelin
