#pragma once

#include "BrelinShared/Preferences.h"

#include <string>
#include <string_view>

namespace brelin {

// The per-application mode an item of a menu stands for.
struct ApplicationModeChoice {
    std::string bundleIdentifier;
    ModeChoice choice = ModeChoice::automatic;
    bool operator==(const ApplicationModeChoice&) const = default;
};

// The per-application output encoding an item of a menu stands for.
struct ApplicationEncodingChoice {
    std::string bundleIdentifier;
    EncodingChoice choice = EncodingChoice::automatic;
    bool operator==(const ApplicationEncodingChoice&) const = default;
};

// The way of editing for one application an item of a menu stands for.
struct ApplicationEditingChoice {
    std::string bundleIdentifier;
    EditingChoice choice = EditingChoice::automatic;
    bool operator==(const ApplicationEditingChoice&) const = default;
};

// What the menus offer for the application in front: the choices' titles, the one stored for an
// application, and what choosing one writes.
namespace ApplicationChoices {

std::string_view title(ModeChoice choice);
std::string_view title(EncodingChoice choice);
std::string_view title(EditingChoice choice);

// The choice stored for the application; automatic when there is none.
template <typename Choice> Choice stored(const Preferences& preferences, const std::string& bundleIdentifier);

// Choosing a fixed mode also switches to it at once.
void choose(Preferences& preferences, const ApplicationModeChoice& choice);
void choose(Preferences& preferences, const ApplicationEncodingChoice& choice);
void choose(Preferences& preferences, const ApplicationEditingChoice& choice);

} // namespace ApplicationChoices

} // namespace brelin
