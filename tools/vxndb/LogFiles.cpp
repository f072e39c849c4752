/*
 * Turns the words of the command line into a list of files, keeping the order of the words.
 * ExpandLogFiles passes a plain or existing name straight through; for the others Expand reads the
 * one directory named and tests each entry with Matches.
 */
#include "tools/vxndb/LogFiles.h"

#include <algorithm>
#include <filesystem>

namespace vxndb {

namespace {

bool IsPattern(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// Whether the name matches the pattern, '*' any run of characters and '?'
// any one: after a mismatch the last '*' takes one character more.
bool Matches(const char* pattern, const char* name)
{
    // `star` is the last '*' seen and `resume` the place in the name where its run ends. With
    // "*AB" and "AAB", B fails against the second A, so the run grows to one character and "AB"
    // then matches the rest.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run; anything else left in the pattern needs a character the
    // name no longer has.
    while (*pattern == '*')
        ++pattern;
    return !*pattern;
}

std::vector<std::string> Expand(const std::string& word)
{
    const std::filesystem::path path(word);
    const std::string pattern = path.filename().string();
    const std::filesystem::path directory = path.parent_path();
    std::vector<std::string> found;
    std::error_code error;
    if (IsPattern(directory.string()))
        return found;
    // A directory that can't be opened sets `error` and yields no entries, so the word ends up in
    // `unmatched`.
    for (const auto& entry : std::filesystem::directory_iterator(directory.empty() ? "." : directory, error)) {
        const std::string name = entry.path().filename().string();
        // A leading dot is matched only by a dot, as in a shell.
        if ((name[0] != '.' || pattern[0] == '.') && Matches(pattern.c_str(), name.c_str()))
            found.push_back((directory / name).string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

std::vector<std::string> ExpandLogFiles(const std::vector<std::string>& words, std::vector<std::string>* unmatched)
{
    std::vector<std::string> files;
    for (const std::string& word : words) {
        std::error_code error;
        // Existence is tested before expansion, so a file whose real name holds a '*' or '?' can
        // still be given.
        if (!IsPattern(std::filesystem::path(word).filename().string()) || std::filesystem::exists(word, error)) {
            files.push_back(word);
            continue;
        }
        const std::vector<std::string> found = Expand(word);
        if (found.empty())
            unmatched->push_back(word);
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

} // namespace vxndb
