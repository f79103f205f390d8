// Text rules of the input dialogs, on UTF-8 text: the length as the
// toolkit counts it (UTF-16 units, so "£" and "€" count one and a character
// outside the basic plane two), trimming of white space at both ends, and
// the character filters of the name kinds. Broken sequences count as one
// character and are never kept by a filter.
#pragma once

#include <string>
#include <string_view>

namespace TambleEngine::GraphicalInterface::InputText {

int Utf16Length(std::string_view text);
std::string Trim(std::string_view text);
// Letters A to Z, digits, the blank, the double quote and
// _ / ( ) ! . - , : + = & # ? @ £ $ € { [ ] }.
std::string KeepLevelNameCharacters(std::string_view text);
// Letters A to Z, digits, the underscore and the hyphen.
std::string KeepUserNameCharacters(std::string_view text);

}  // namespace TambleEngine::GraphicalInterface::InputText
