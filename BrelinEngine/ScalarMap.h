#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brelin {

// A fixed map from scalars to short texts, laid out flat so that a lookup is one index. Meant for
// the code tables, whose keys all lie below U+1F00.
class ScalarMap {
public:
    explicit ScalarMap(const std::unordered_map<char32_t, std::string>& entries);

    // The text for the scalar, or an empty view when it has none.
    std::string_view find(char32_t scalar) const {
        if (scalar >= slots_.size() || slots_[scalar] == 0)
            return {};
        return values_[slots_[scalar] - 1];
    }

private:
    std::vector<std::uint16_t> slots_; // 1 + index into values_, or 0
    std::vector<std::string> values_;
};

} // namespace brelin
