#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace brelin {

// A set of modifier keys, stored as a bit set: control 1, shift 2, option 4, command 8.
struct ChordModifiers {
    int rawValue = 0;

    static const ChordModifiers control;
    static const ChordModifiers shift;
    static const ChordModifiers option;
    static const ChordModifiers command;

    constexpr ChordModifiers() = default;
    constexpr explicit ChordModifiers(int raw) : rawValue(raw) {}
    constexpr ChordModifiers(std::initializer_list<ChordModifiers> members) {
        for (ChordModifiers m : members)
            rawValue |= m.rawValue;
    }

    constexpr ChordModifiers operator|(ChordModifiers other) const {
        return ChordModifiers(rawValue | other.rawValue);
    }
    constexpr ChordModifiers operator&(ChordModifiers other) const {
        return ChordModifiers(rawValue & other.rawValue);
    }
    constexpr ChordModifiers operator-(ChordModifiers other) const {
        return ChordModifiers(rawValue & ~other.rawValue);
    }
    constexpr bool contains(ChordModifiers member) const {
        return (rawValue & member.rawValue) == member.rawValue;
    }
    constexpr bool isSubset(ChordModifiers of) const { return (rawValue & ~of.rawValue) == 0; }
    constexpr bool isEmpty() const { return rawValue == 0; }
    int count() const;

    // The member titles in display order joined with " + " ("Control + Shift"); empty for no members.
    std::string title() const;

    // The order in which members are named: control, option, shift, command.
    static const std::array<ChordModifiers, 4>& displayOrder();
    // The chords offered to the user, in menu order.
    static const std::array<ChordModifiers, 6>& selectableChords();
    static bool isSelectable(ChordModifiers chord);

    constexpr bool operator==(const ChordModifiers&) const = default;
};

inline constexpr ChordModifiers ChordModifiers::control{1};
inline constexpr ChordModifiers ChordModifiers::shift{2};
inline constexpr ChordModifiers ChordModifiers::option{4};
inline constexpr ChordModifiers ChordModifiers::command{8};

} // namespace brelin
