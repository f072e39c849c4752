// Picture characters of data-entry fields (internal).
#pragma once

#include <string>
#include <vector>

namespace kit {

bool IsPlaceholder(char pictureCharacter);
// The positions of the placeholders of a picture.
std::vector<int> PlaceholderPositions(const std::string& picture);
// The character a placeholder takes for key (a letter turned to upper case
// where the placeholder asks), or -1 when it refuses the key. A blank is
// always taken. hexField: '!' takes only hexadecimal digits.
int AcceptedCharacter(char placeholder, int key, bool hexField);

} // namespace kit
