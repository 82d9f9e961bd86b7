#pragma once

#include <string>
#include <vector>

namespace brelin::WordListNormalization {

// The words of the texts: each composed canonically, lower-cased and split at white space, in order.
// Duplicates are kept; blank texts contribute nothing.
std::vector<std::string> words(const std::vector<std::string>& texts);

} // namespace brelin::WordListNormalization
