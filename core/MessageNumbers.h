// The message numbers of the product database's text table that the station
// shows, prints or logs: it uses every number below kMessageCount.
#pragma once

enum MessageNumber : int {
    // Start-up and the main loop
    MSG_MISSING_TEXT = 0,
    MSG_OPERATION_WARNING = 1,
    MSG_OPERATION_FAILED = 2,
    MSG_STARTUP_TITLE = 3,
    MSG_STARTUP_SUBTITLE = 4,
    MSG_DATABASE_LOADED = 5,
    MSG_PROGRAMMER_VERSION = 6,
    MSG_DATABASE_VERSION = 7,
    MSG_PRESS_SPACE_TO_CONTINUE = 8,
    MSG_PRESS_SPACE_TO_EXIT = 9,
    MSG_KEEP_INTERFACE_CONNECTED = 10,
    MSG_DO_NOT_REMOVE_PAGER = 11,
    MSG_GROUP_DEVELOPMENT = 12,
    MSG_GROUP_MANUFACTURING = 13,
    MSG_GROUP_SERVICING = 14,
    MSG_GROUP_POS = 15,
    MSG_DATABASE_OUT_OF_MEMORY = 16,
    MSG_PRODUCT_NOT_IN_DATABASE = 17,
    MSG_WINDOWS_NOT_STARTED = 18,
    MSG_NO_PAGE_FOR_GROUP = 19,
    MSG_WINDOW_SYSTEM_ERROR = 20,
    MSG_ITEM_OF_UNKNOWN_TYPE = 21,
    MSG_UI_NOT_STARTED = 22,

    // Sections of the product database that failed to load
    MSG_ITEMS_DAMAGED = 23,
    MSG_SVC_MAPS_DAMAGED = 24,
    MSG_POC_MAPS_DAMAGED = 25,
    MSG_PAGES_DAMAGED = 26,
    MSG_PRODUCT_TYPES_DAMAGED = 27,
    MSG_DEFAULTS_DAMAGED = 28,
    MSG_POC_MASKS_DAMAGED = 29,
    MSG_PROMPTS_INDEX_DAMAGED = 30,

    // Start-up problems (33 to 40: one per bit of InitErrors from 0001h to 0080h)
    MSG_COMMAND_LINE_REFUSED = 31,
    MSG_NO_SERIAL_PORT = 32,
    MSG_SERIAL_LINE_FAULT = 33,
    MSG_PRINTER_NOT_READY = 34,
    MSG_INTERFACE_NOT_FOUND = 35,
    MSG_PORT_NOT_FITTED = 36,
    MSG_LOG_NOT_CREATED = 37,
    MSG_LOG_DIRECTORY_MISSING = 38,
    MSG_INVALID_DISPLAY_MODE = 39,
    MSG_INVALID_PORT_NUMBER = 40,

    // Windows, headings, legends and dialogs
    MSG_MAIN_TITLE = 41,
    MSG_STATUS_LABEL = 42,
    MSG_EDIT_PAGE_HEADING = 43,
    MSG_EDIT_LEGEND_1 = 44,
    MSG_EDIT_LEGEND_2 = 45,
    MSG_VIEW_PAGE_HEADING = 46,
    MSG_VIEW_LEGEND_1 = 47,
    MSG_VIEW_LEGEND_2 = 48,
    MSG_HELP_LEGEND_1 = 49,
    MSG_HELP_LEGEND_2 = 50,
    MSG_LOG_TITLE = 51,
    MSG_LOG_HEADING = 52,
    MSG_LOG_ORDER_HEADING = 53,
    MSG_LOG_LEGEND_1 = 54,
    MSG_LOG_LEGEND_2 = 55,
    MSG_ERROR_TITLE = 56,
    MSG_CLOSE_HINT = 57,
    MSG_WARNING_TITLE = 58,
    MSG_CONFIRM_HINT = 59,
    MSG_SELECT_FILE_TITLE = 60,
    MSG_FILE_NAME_TITLE = 61,
    MSG_SERIAL_PORT_TITLE = 62,

    // Files and the log
    MSG_INVALID_FILE_NAME = 63,
    MSG_CANNOT_READ = 64,
    MSG_NO_RECORDS = 65,
    MSG_NO_DATA_FILES = 66,

    // Range errors of items and code digits
    MSG_UNSIGNED_RANGE = 67,
    MSG_SIGNED_RANGE = 68,
    MSG_LONG_RANGE = 69,
    MSG_HEX_RANGE = 70,
    MSG_UNKNOWN_PRODUCT_READ = 71, // a warning of the pager read
    MSG_SVC_DIGIT_RANGE = 72,
    MSG_POC_DIGIT_RANGE = 73,
    MSG_POC_DIGIT_OUT_OF_RANGE = 74,
    MSG_SVC_DIGIT_OUT_OF_RANGE = 75,
    MSG_CODES_REPAIRED = 76,
    MSG_SVC_DIGIT_PROTECTED = 77,
    MSG_POC_DIGIT_PROTECTED = 78,
    MSG_SVC_DOES_NOT_FIT = 79,
    MSG_POC_DOES_NOT_FIT = 80,

    // Product rules and validation
    MSG_RESERVED_ADDRESS = 81,
    MSG_TOO_MANY_GROUP_FRAMES = 82,
    MSG_BATCH_NUMBER_ABOVE_4 = 83,
    MSG_ADDRESS_CODE_0_TO_F = 84,
    MSG_ADDRESS_CODE_20_TO_7F = 85,
    MSG_ADDRESS_CODE_0_TO_FF = 86,
    MSG_ADDRESS_CODE_0_TO_FFF = 87,
    MSG_ADDRESS_CODE_TOO_LARGE = 88,
    MSG_STATUS_GROUP_NOT_GROUP = 89,
    MSG_BROADCAST_GROUP_NOT_GROUP = 90,
    MSG_ALARM_GROUP_NOT_GROUP = 91,
    MSG_NOT_ON_PRODUCT = 92,
    MSG_ADDRESS_FORMATS_1_3_NOT_ALLOWED = 93,
    MSG_ADDRESS_FORMAT_2_NOT_ALLOWED = 94,
    MSG_SUB_ADDRESS_NEEDS_DECODER = 95,
    MSG_ONLY_DIGITS_AND_F = 96,
    MSG_FORMAT_NEEDS_LATER_BUILD = 97,
    MSG_FORBIDDEN_POC_PATTERN = 98,
    MSG_OUT_OF_LIMITS = 99,

    // Pager operations
    MSG_PORT_NOT_OPENED = 100,
    MSG_NO_INTERFACE_ON_PORT = 101,
    MSG_PRODUCT_CHECK_FAILED = 102,
    MSG_PAGER_WRITE_FAILED = 103,
    MSG_VERIFICATION_FAILED_AT = 104,
    MSG_VERIFICATION_FAILED = 105,
    MSG_DETAILS_NOT_WRITTEN = 106,
    MSG_PAGER_READ_FAILED = 107,
    MSG_PAGER_RESTART_FAILED = 108,
    MSG_PROMPTS_FAILED = 109,
    MSG_NO_PROMPTS = 110,
    MSG_PROMPTS_DATABASE_NOT_OPENED = 111,
    MSG_LOG_NOT_WRITTEN = 112,
    MSG_LOGGING_OFF = 113,
    MSG_LOG_NOT_ARCHIVED = 114,
    MSG_PAGER_READ_TEST_MODE = 115,
    MSG_READING = 116,
    MSG_VERIFYING = 117,
    MSG_PROGRAMMING = 118,
    MSG_WRITING_PROMPTS = 119,
    MSG_RESETTING = 120,
    MSG_VERIFYING_PROMPTS = 121,
    MSG_WRITING_DETAILS = 122,
    MSG_READING_DETAILS = 123,
    MSG_PAGER_READ = 124,
    MSG_PAGER_PROGRAMMED = 125,
    MSG_PAGER_RESET = 126,
    MSG_PROMPTS_PROGRAMMED = 127,

    // Printing
    MSG_PRINTING_PAGER = 128,
    MSG_PRINTING_EDITED = 129,
    MSG_PRINTING_SCREEN = 130,
    MSG_NO_PRINTER_PORT = 131,
    MSG_PRINTER_ERROR = 132,
    MSG_PRINTER_BUSY = 133,
    MSG_PRINTER_OUT_OF_PAPER = 134,
    MSG_PRINTER_OFF_LINE = 135,

    // Pager operations
    MSG_ITEM_HAS_UNKNOWN_TYPE = 136,
    MSG_CHECKING_PAGER = 137,

    // Data files
    MSG_DATA_FILE_READ = 138,
    MSG_DATA_FILE_WRITTEN = 139,
    MSG_FILE_EXISTS = 140,
    MSG_DATA_FILE_NOT_READ = 141,
    MSG_DATA_FILE_NOT_WRITTEN = 142,

    // Critical disk errors
    MSG_DISK_WRITE_PROTECTED = 143,
    MSG_DRIVE_NOT_READY = 144,
    MSG_DISK_DATA_ERROR = 145,
    MSG_UNKNOWN_DISK_TYPE = 146,
    MSG_DISK_WRITE_FAULT = 147,
    MSG_DISK_READ_FAULT = 148,

    // Validation and correction warnings
    MSG_VALIDATION_FAILED = 149,
    MSG_VALUES_CORRECTED = 150,
    MSG_TWO_GROUP_FRAMES = 151,

    // Pager operations
    MSG_PROGRAM_OTHER_TYPE = 152,
    MSG_CANNOT_PROGRAM_TYPE = 153,
    MSG_CLOCK_CORRECTION_KEPT = 154,
    MSG_MANUFACTURING_ONLY = 155,

    // The edit screen
    MSG_PRODUCT_TYPE_NOT_DEFINED = 156,
    MSG_CHARACTER_NOT_STORED = 157,

    // The pager history
    MSG_HISTORY_NOT_WRITTEN = 158,
    MSG_PAGER_DIFFERS_FROM_HISTORY = 159,

    // The check after a line fault
    MSG_LINE_FAULT_PUT_BACK = 160,

    // Keep last: one past the last message (a new message goes above it).
    MSG_END_OF_MESSAGES
};

constexpr int kMessageCount = MSG_END_OF_MESSAGES;

// The printf arguments that the callers of a message give it: 'd' an integer
// (any integer conversion), 's' a string. A message not listed is shown as it
// stands.
struct FormattedMessage {
    int number;
    const char* arguments;
};
inline constexpr FormattedMessage kFormattedMessages[] = {
    {MSG_OPERATION_WARNING, "d"},
    {MSG_OPERATION_FAILED, "d"},
    {MSG_PROGRAMMER_VERSION, "s"},
    {MSG_DATABASE_VERSION, "d"},
    {MSG_PRODUCT_NOT_IN_DATABASE, "s"},
    {MSG_WINDOW_SYSTEM_ERROR, "d"},
    {MSG_UI_NOT_STARTED, "d"},
    {MSG_PORT_NOT_FITTED, "d"},
    {MSG_MAIN_TITLE, "s"},
    {MSG_EDIT_PAGE_HEADING, "d"},
    {MSG_VIEW_PAGE_HEADING, "d"},
    {MSG_LOG_TITLE, "s"},
    {MSG_CANNOT_READ, "s"},
    {MSG_NO_RECORDS, "s"},
    {MSG_UNSIGNED_RANGE, "sdd"},
    {MSG_SIGNED_RANGE, "sdd"},
    {MSG_LONG_RANGE, "sdd"},
    {MSG_HEX_RANGE, "sdd"},
    {MSG_UNKNOWN_PRODUCT_READ, "s"},
    {MSG_SVC_DIGIT_RANGE, "ddd"},
    {MSG_POC_DIGIT_RANGE, "ddd"},
    {MSG_POC_DIGIT_OUT_OF_RANGE, "d"},
    {MSG_SVC_DIGIT_OUT_OF_RANGE, "d"},
    {MSG_SVC_DIGIT_PROTECTED, "d"},
    {MSG_POC_DIGIT_PROTECTED, "d"},
    {MSG_SVC_DOES_NOT_FIT, "s"},
    {MSG_POC_DOES_NOT_FIT, "s"},
    {MSG_RESERVED_ADDRESS, "s"},
    {MSG_BATCH_NUMBER_ABOVE_4, "s"},
    {MSG_ADDRESS_CODE_0_TO_F, "s"},
    {MSG_ADDRESS_CODE_20_TO_7F, "s"},
    {MSG_ADDRESS_CODE_0_TO_FF, "s"},
    {MSG_ADDRESS_CODE_0_TO_FFF, "s"},
    {MSG_ADDRESS_CODE_TOO_LARGE, "s"},
    {MSG_STATUS_GROUP_NOT_GROUP, "s"},
    {MSG_BROADCAST_GROUP_NOT_GROUP, "s"},
    {MSG_ALARM_GROUP_NOT_GROUP, "s"},
    {MSG_NOT_ON_PRODUCT, "s"},
    {MSG_ONLY_DIGITS_AND_F, "s"},
    {MSG_FORBIDDEN_POC_PATTERN, "s"},
    {MSG_OUT_OF_LIMITS, "s"},
    {MSG_PORT_NOT_OPENED, "d"},
    {MSG_NO_INTERFACE_ON_PORT, "d"},
    {MSG_VERIFICATION_FAILED_AT, "s"},
    {MSG_READING, "d"},
    {MSG_VERIFYING, "d"},
    {MSG_PROGRAMMING, "d"},
    {MSG_WRITING_PROMPTS, "d"},
    {MSG_VERIFYING_PROMPTS, "d"},
    {MSG_WRITING_DETAILS, "d"},
    {MSG_READING_DETAILS, "d"},
    {MSG_ITEM_HAS_UNKNOWN_TYPE, "dd"},
    {MSG_PROGRAM_OTHER_TYPE, "s"},
    {MSG_CANNOT_PROGRAM_TYPE, "s"},
    {MSG_PRODUCT_TYPE_NOT_DEFINED, "d"},
    {MSG_PAGER_DIFFERS_FROM_HISTORY, "dd"},
    {MSG_LINE_FAULT_PUT_BACK, "d"},
};

// Every formatted message is one the station uses: a message added after
// the end of the table fails here.
constexpr bool AllBelowMessageCount()
{
    for (const FormattedMessage& message : kFormattedMessages)
        if (message.number < 0 || message.number >= kMessageCount)
            return false;
    return true;
}
static_assert(AllBelowMessageCount(),
              "a formatted message lies outside the message table (after MSG_END_OF_MESSAGES?)");

// The arguments of a message; "" for one shown as it stands.
constexpr const char* MessageArguments(int number)
{
    for (const FormattedMessage& message : kFormattedMessages)
        if (message.number == number)
            return message.arguments;
    return "";
}
