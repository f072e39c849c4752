/*
 * Reads the arguments of the log command from left to right into a LogOptions. Each option is a
 * row of kOptions, which holds its name, its help text and the function that checks and stores its
 * value, so parsing and the printed help work from the same table. Words that are not options are
 * collected as files.
 */
#include "tools/vxndb/LogOptions.h"

#include <cstdio>

#include "tools/vxndb/LocalTime.h"

namespace vxndb {

namespace {

// A log record keeps the low three bytes of each RIC.
constexpr uint32_t kLoggedRicMaximum = 0xFFFFFF;

// A decimal number of at most `maximum`.
bool ParseNumber(const std::string& text, uint32_t maximum, uint32_t* value)
{
    // Ten digits are enough for UINT32_MAX, 4294967295, and keep stoull from overflowing and
    // throwing.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long number = std::stoull(text);
    *value = static_cast<uint32_t>(number);
    // Compared before narrowing: 4294967296 would be stored as 0, but the result is false and the
    // callers then drop the value.
    return number <= maximum;
}

bool Serial(const std::string& value, LogOptions* o)
{
    uint32_t number = 0;
    // The value is added only when the number parsed; the comma then makes the result true.
    // Repeating the option adds another accepted value.
    return ParseNumber(value, UINT32_MAX, &number) && (o->filter.serialNumbers.push_back(number), true);
}

bool Ric(const std::string& value, LogOptions* o)
{
    uint32_t number = 0;
    return ParseNumber(value, kLoggedRicMaximum, &number) && (o->filter.rics.push_back(number), true);
}

bool Since(const std::string& value, LogOptions* o)
{
    int64_t after = 0;
    // Only the start of the named span is used; a repeated option replaces the earlier date.
    return ParseLocalDate(value, &o->filter.since, &after);
}

bool Until(const std::string& value, LogOptions* o)
{
    int64_t first = 0;
    // Keeps the end of the span, which the filter excludes: 2024-03-05 sets `before` to the start
    // of 6 March, so all of 5 March is listed.
    return ParseLocalDate(value, &first, &o->filter.before);
}

struct Option {
    const char* name;
    const char* value; // what it takes, or null for none
    const char* help;
    bool (*apply)(const std::string& value, LogOptions* options);
    const char* expected; // what a value that does not fit should have been
};

// The order here is the order of the help text. An option with a null value takes no word and its
// function receives an empty string.
const Option kOptions[] = {
    {"--csv", nullptr, "CSV with a header row instead of the station's log lines",
     [](const std::string&, LogOptions* o) { return o->csv = true; }, ""},
    {"--database", "DATA.DB", "product names from this product database",
     [](const std::string& v, LogOptions* o) { return o->database = v, true; }, ""},
    {"--serial", "N", "the pager with serial number N", Serial, "a serial number"},
    {"--ric", "N", "a pager with N as any of its six RICs", Ric, "a RIC of 0 to 16777215"},
    {"--product", "NAME", "the product NAME (with --database), a model name or a type number",
     [](const std::string& v, LogOptions* o) { return o->products.push_back(v), true; }, ""},
    {"--since", "DATE", "records from DATE on", Since, "a date of a form below"},
    {"--until", "DATE", "records up to the end of DATE", Until, "a date of a form below"},
};

} // namespace

// On failure `options` keeps what was stored from the words before the bad one.
bool ParseLogOptions(const std::vector<std::string>& arguments, LogOptions* options, std::string* error)
{
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // An empty word counts as a file, while a lone "-" goes on to the table and is refused as
        // unknown unless "--" came before it.
        if (optionsEnded || word.empty() || word[0] != '-') {
            options->files.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (word == "-h" || word == "--help") {
            options->help = true;
            continue;
        }
        const Option* option = nullptr;
        for (const Option& known : kOptions)
            if (word == known.name)
                option = &known;
        if (!option)
            return *error = word + ": not an option of vxndb log" +
                            (word.rfind("--", 0) == 0 ? "" : " (its options are long ones, such as --serial)"),
                   false;
        if (option->value && i + 1 == arguments.size())
            return *error = word + " takes " + option->value, false;
        // The next word is taken whatever it looks like: in "--serial --csv" the value is "--csv",
        // which Serial then refuses.
        const std::string value = option->value ? arguments[++i] : "";
        if (option->value && value.empty())
            return *error = word + " takes " + option->value + ", not an empty value", false;
        if (!option->apply(value, options))
            return *error = word + " " + value + ": not " + option->expected, false;
    }
    return true;
}

void PrintLogOptions(std::ostream& out)
{
    for (const Option& option : kOptions) {
        char line[128];
        const std::string named = std::string(option.name) + (option.value ? std::string(" ") + option.value : "");
        // The width of 18 just holds "--database DATA.DB", keeping the help texts in one column.
        std::snprintf(line, sizeof line, "  %-18s %s\n", named.c_str(), option.help);
        out << line;
    }
}

} // namespace vxndb
