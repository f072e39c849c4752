/*
 * Decides which picture positions can be typed in and which character each one stores for a key.
 */
#include "platform/kit/Picture.h"

#include <cctype>

namespace kit {
namespace {

bool NumberCharacter(int key) { return std::isdigit(key) || key == '+' || key == '-' || key == '.'; }

} // namespace

bool IsPlaceholder(char pictureCharacter)
{
    switch (pictureCharacter) {
    case 'X':
    case 'A':
    case '!':
    case '#':
    case '9':
    case '$': return true;
    default: return false;
    }
}

std::vector<int> PlaceholderPositions(const std::string& picture)
{
    std::vector<int> positions;
    for (size_t i = 0; i < picture.size(); ++i)
        if (IsPlaceholder(picture[i]))
            positions.push_back(int(i));
    return positions;
}

int AcceptedCharacter(char placeholder, int key, bool hexField)
{
    // Comes before the placeholder is looked at, so even '9' takes a blank.
    if (key == ' ')
        return ' ';
    // From here on key is plain ASCII, within the range the ctype calls accept.
    if (key < 0x20 || key > 0x7E)
        return -1;
    switch (placeholder) {
    case 'X': return key;
    case 'A': return std::isalpha(key) ? key : -1;
    case '!':
        // 'f' is stored as 'F' and 'g' is refused. In other fields digits and signs pass
        // unchanged.
        if (hexField)
            return std::isxdigit(key) ? std::toupper(key) : -1;
        return std::toupper(key);
    case '#':
    case '9':
    case '$': return NumberCharacter(key) ? key : -1;
    default: return -1;
    }
}

} // namespace kit
