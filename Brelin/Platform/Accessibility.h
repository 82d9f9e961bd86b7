#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brelin {

// Results of an Accessibility request, numbered as the platform numbers its error codes.
enum class AccessibilityError : std::int32_t {
    failure = -25200,
    illegalArgument = -25201,
    invalidElement = -25202,
    cannotComplete = -25204, // also: the application did not answer within the messaging timeout
    attributeUnsupported = -25205,
    notImplemented = -25208,
    apiDisabled = -25211,
    noValue = -25212,
    parameterizedAttributeUnsupported = -25213,
};

// A user-interface element of some application (or the system-wide element).
struct AccessibilityElement {
    std::uint64_t identifier = 0;
    bool operator==(const AccessibilityElement&) const = default;
};

// A range of text in UTF-16 code units, as the Accessibility range values count.
struct TextRange {
    std::int64_t location = 0;
    std::int64_t length = 0;
    bool operator==(const TextRange&) const = default;
};

// A scalar value inside a text attribute: a text or a number.
using AttributeScalar = std::variant<std::string, double>;
using AttributeDictionary = std::map<std::string, AttributeScalar>;
using TextAttributeValue = std::variant<std::string, double, AttributeDictionary>;

// Text with attributes: runs of UTF-16 text, each with its attribute dictionary.
struct AttributedText {
    struct Run {
        std::u16string text;
        std::map<std::string, TextAttributeValue> attributes;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;

    // Length in UTF-16 code units.
    std::int64_t length() const {
        std::int64_t total = 0;
        for (const Run& run : runs)
            total += static_cast<std::int64_t>(run.text.size());
        return total;
    }
    // The value of `attribute` at the UTF-16 offset `index`, or none.
    const TextAttributeValue* attribute(std::string_view attribute, std::int64_t index) const {
        for (const Run& run : runs) {
            auto size = static_cast<std::int64_t>(run.text.size());
            if (index < size) {
                auto found = run.attributes.find(std::string(attribute));
                return found == run.attributes.end() ? nullptr : &found->second;
            }
            index -= size;
        }
        return nullptr;
    }

    bool operator==(const AttributedText&) const = default;
};

// What an attribute query can give back. The caller checks the kind before using it, as the values
// come from other applications.
using AccessibilityValue =
    std::variant<AccessibilityElement, TextRange, AttributedText, std::string, double, bool>;

using AccessibilityResult = std::expected<AccessibilityValue, AccessibilityError>;

// Attribute names and text attribute keys as the platform spells them.
namespace accessibilityNames {
inline constexpr std::string_view focusedUIElement = "AXFocusedUIElement";
inline constexpr std::string_view selectedTextRange = "AXSelectedTextRange";
inline constexpr std::string_view attributedStringForRange = "AXAttributedStringForRange";
inline constexpr std::string_view fontTextAttribute = "AXFontText";
inline constexpr std::string_view fontNameKey = "AXFontName";
inline constexpr std::string_view fontFamilyKey = "AXFontFamily";
inline constexpr std::string_view visibleNameKey = "AXVisibleName";
inline constexpr std::string_view fontSizeKey = "AXFontSize";
} // namespace accessibilityNames

// The Accessibility services: whether this process is trusted to observe and control others, and
// queries of other applications' user-interface elements.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    virtual bool isProcessTrusted() = 0;
    // Asks the system to show its permission prompt (when not trusted yet); gives the trust now.
    virtual bool isProcessTrustedPrompting() = 0;

    virtual AccessibilityElement systemWideElement() = 0;
    // How long a request to `element` waits for the application to answer; 0 restores the default.
    virtual void setMessagingTimeout(AccessibilityElement element, double seconds) = 0;

    virtual AccessibilityResult copyAttributeValue(AccessibilityElement element,
                                                   std::string_view attribute) = 0;
    virtual AccessibilityResult copyParameterizedAttributeValue(AccessibilityElement element,
                                                                std::string_view attribute,
                                                                const AccessibilityValue& parameter) = 0;
};

} // namespace brelin
