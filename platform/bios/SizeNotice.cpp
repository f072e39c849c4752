/*
 * Word-wraps three short paragraphs to the terminal's width, each starting on a new line, and cuts
 * the result to its height.
 */
#include "platform/bios/SizeNotice.h"

#include "platform/bios/Console.h"

#include <sstream>

namespace bios::display {

bool ScreenFits(int rows, int columns) { return rows >= kScreenRows && columns >= kScreenColumns; }

std::vector<std::string> SizeNotice(int rows, int columns)
{
    std::vector<std::string> lines;
    // Past this check both sizes are at least 1, so the casts to size_t below cannot wrap round.
    if (ScreenFits(rows, columns) || rows < 1 || columns < 1)
        return lines;
    std::string paragraphs[] = {
        "The terminal is " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
        "The station needs " + std::to_string(kScreenColumns) + " x " + std::to_string(kScreenRows) +
            " (columns x rows):",
        "please enlarge the terminal.",
    };
    for (const std::string& paragraph : paragraphs) {
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            // The 1 is the joining space: "The terminal" (3 + 1 + 8) just fits in 12 columns.
            if (!line.empty() && line.size() + 1 + word.size() <= size_t(columns)) {
                line += ' ' + word;
                continue;
            }
            // Empty only at a paragraph's first word, which must not add a blank line.
            if (!line.empty())
                lines.push_back(line);
            line = word.substr(0, size_t(columns));
        }
        lines.push_back(line);
    }
    // Lines are dropped from the end, so the current size stays longest.
    if (lines.size() > size_t(rows))
        lines.resize(size_t(rows));
    return lines;
}

} // namespace bios::display
