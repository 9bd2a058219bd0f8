// The default files that ship inside the program (data/ in the source tree).
#pragma once
#include <string_view>

namespace kindrex {

// The bytes of the bundled file `name` (for example "TAGS.INI"), or an empty
// view when no such file is bundled.
std::string_view EmbeddedFile(std::string_view name);

}  // namespace kindrex
