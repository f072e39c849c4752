// Error numbers of the window kit. Every call that fails returns one of
// these (or, for calls that return a handle, returns null and leaves the
// number for vlasterr). Callers pass a failure on as -2000 plus the number.
#pragma once

namespace kit {

enum KitError : int {
    KIT_OK = 0,
    KIT_NO_MEMORY = -1,  // a window, transaction or list could not be allocated
    KIT_BAD_WINDOW = -2, // null or deleted window handle
    KIT_BAD_SIZE =
        -3, // rows or columns outside the largest window, or a visible part larger than the window or the screen
    KIT_BAD_POSITION = -4, // a window placed (with its frame) outside the screen, or a row or column outside the window
    KIT_BAD_FIELD = -5,    // field or static text index outside the transaction, or a field not defined
    KIT_BAD_PICTURE = -6,  // a picture without placeholders, or wider than the window
    KIT_BAD_ARGUMENT = -7, // any other argument out of its range (colour entry, option, null pointer)
    KIT_NO_FIELDS = -8,    // a transaction read before all its fields were defined
    KIT_NO_ENTRIES = -9,   // a selection list or list field without entries
    KIT_BAD_TRANSACTION = -10, // null or released transaction
    KIT_ESCAPE = -120,         // not a failure: the operator left a read or a list with Esc
};

// The error number of the last call that failed (KIT_OK when none has).
int vlasterr();

} // namespace kit
