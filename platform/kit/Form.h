// Data-entry transactions: a form of typed fields and static texts, read in
// a window with a field editor, key filter and callbacks.
//
// A field has a prompt (drawn at row, promptColumn) and its contents (drawn
// at row, fieldColumn, as wide as its picture). The contents are kept as text
// while the operator edits; the field's data (the caller's buffer) is read
// when the transaction is drawn and written when the operator leaves the
// field.
//
// Pictures: placeholders X (any character 20h to 7Eh), A (a letter), ! (any
// character 20h to 7Eh, letters turned to upper case; in a hexadecimal field
// only 0-9 and A-F, lower-case letters turned to upper case), # (digit,
// blank, '+', '-' or '.'), 9 and $ (digit, '+', '-' or '.'). Every other
// character is a literal: shown in place, skipped by the cursor, never typed
// over. A blank always clears a placeholder, whatever the picture.
#pragma once

#include "platform/kit/Keys.h"
#include "platform/kit/Window.h"

namespace kit {

struct Transaction;
using TRANSACTION = Transaction*;

// Kit field types and the data each one reads and writes.
enum FieldType : int {
    FIELD_SIGNED16 = 1,   // int16_t, shown with "%d"
    FIELD_UNSIGNED16 = 5, // uint16_t, "%u"
    FIELD_UNSIGNED32 = 6, // uint32_t, "%lu"
    FIELD_HEX16 = 8,      // uint16_t, "%X"
    FIELD_TEXT = 13,      // zero-terminated text; room for the picture's width + 1
};

// Field options (vfldopt). Each is 0 or 1; the defaults are in brackets.
enum FieldOption : int {
    OPT_SKIP,         // (0) the cursor never stops on the field
    OPT_MANDATORY,    // (0) the field cannot be left empty (beep)
    OPT_NOECHO,       // (0) contents shown as '*' for each non-blank character
    OPT_USEPREVIOUS,  // (0) the field starts with the text it had when the
                      //     transaction's last read ended, not from its data
    OPT_USEEXTERNAL,  // (1) data is the caller's buffer; 0: the kit copies the
                      //     data when the option is set and writes it back only
                      //     at the end of a read that completes
    OPT_REFRESH,      // (1) vfldrfsh redraws the field from its data; 0: keeps its text
    OPT_RIGHTJUSTIFY, // (0) the contents are shown right-justified in the field
    OPT_EDITENABLE,   // (1) the operator may change the contents
    OPT_SELECT,       // (1) the cursor may stop on the field
    OPT_STRIP,        // (1) picture literals are removed from the text written to
                      //     the data; 0: a text field's data keeps them
};

// Colour slots of a transaction, each a colour table entry (all start at 0).
enum ColourSlot : int {
    SLOT_PROMPT_CURRENT,  // prompt of the current field
    SLOT_PROMPT_OTHER,    // prompts of the other fields
    SLOT_CONTENT_OTHER,   // contents of the fields that are not current
    SLOT_CONTENT_CURRENT, // contents of the current field before it is changed
    SLOT_CONTENT_EDITING, // contents of the current field once it has been changed
};

using TransactionRoutine = int (*)(TRANSACTION t);
// Replace-key routine: the key to act on (the same, another, or the
// transaction-complete key), or -1 to ignore the key.
using KeyRoutine = int (*)(TRANSACTION t, int key);

// The key that completes a transaction (a key the keyboard never gives): a
// replace-key routine returns it to end the read as a completion.
extern const int TransactionCompleteKey;

// A transaction with room for `fields` fields and `statics` static texts.
// Null on failure (vlasterr: KIT_NO_MEMORY, KIT_BAD_ARGUMENT).
TRANSACTION vpreload(int fields, int statics);
// Frees a transaction that was not read with release (not while it is read).
int vfree(TRANSACTION t);

// Static text `index`: drawn at (row, column) of the read's window in colour entry `entry`.
int vdefatsa(TRANSACTION t, int index, int row, int column, const char* text, int entry);
// Field `field` of a FieldType, data in `data`. The prompt may be null or empty.
int vdeffld(TRANSACTION t, int field, int type, int row, int promptColumn, const char* prompt, int fieldColumn,
            const char* picture, void* data);
// A list field: shows one of the texts (a null-terminated array), as wide as
// the longest; its data is the uint16_t index of the text shown (an index
// outside the list shows entry 0). Space steps to the next entry, after the
// last back to the first.
int vdefenum(TRANSACTION t, int field, int row, int promptColumn, const char* prompt, int fieldColumn,
             const char* const* texts, void* data);
int vfldopt(TRANSACTION t, int field, int option, int on);
int vdefslot(TRANSACTION t, int slot, int entry);

// Callbacks, each optional.
int defidle(TRANSACTION t, IdleRoutine idle);        // while waiting for a key
int dethelp(TRANSACTION t, TransactionRoutine help); // F1 (after the replace-key routine)
int detrpkey(TRANSACTION t, KeyRoutine filter);      // every key, before the kit acts on it
int detset(TRANSACTION t, TransactionRoutine set);   // once, before the first key: may set the current field
int defvalfn(TRANSACTION t,
             TransactionRoutine validate); // on leaving a field, after its data is written: 1 leave, 0 stay
// On leaving a number field whose contents its type cannot hold (its data
// keeps the value it had; the field validation is not asked): 1 leave, 0 stay.
int detrefuse(TRANSACTION t, TransactionRoutine refuse);
int detcancel(TRANSACTION t, TransactionRoutine cancel);  // on Esc, before the read ends
int detvalid(TRANSACTION t, TransactionRoutine validate); // on completion, after the field's validation: 1 end, 0 go on

// Runs the transaction in window w: draws the static texts, prompts and
// contents, puts the cursor on the first selectable field (or the one the set
// routine chose) and edits until the transaction completes (result 0) or Esc
// (KIT_ESCAPE; the current field's typing is dropped, its data unchanged).
// With no selectable field the transaction is only drawn and the read
// returns 0 at once. With release 1 the transaction is freed at the end
// (also when the read cannot start: KIT_NO_FIELDS, a field or static text
// outside the window, KIT_BAD_WINDOW).
//
// Keys, after the replace-key routine: Tab and Enter to the next selectable
// field (Enter on the last one completes), Shift-Tab to the previous one
// (both wrap around), Up to the nearest selectable field on an earlier row,
// Down to the nearest on a later row (on that row, the one nearest the
// current field's column); leaving a field writes its data (an empty
// mandatory field beeps and stays; a number that does not fit its type goes
// to the refusal routine, or beeps and stays without one) and calls the field
// validation. Inside an edit-enabled field: Left, Right, Home, End move the
// cursor over the placeholders (it may stand after the last one; End goes
// after the last non-blank one); Backspace deletes before the cursor, Del at
// it (the rest of the field moves left); Ins toggles
// insert mode (overtype at the start of every read); a character the
// placeholder accepts is put in and the cursor advances; other characters,
// and a character that would push one out of a full field in insert mode,
// beep. In a right-justified field the first character typed after the
// cursor arrives clears the field, unless an editing key came first. Space
// steps a list field. F1 calls the help routine. Every other key is ignored.
int vread(TRANSACTION t, WINDOWPTR w, int release);

// Redraws the transaction's fields (those with OPT_REFRESH) from their data;
// outside a read it only takes their contents from the data. A refreshed
// current field starts over: the cursor at its start, nothing typed.
int vfldrfsh(TRANSACTION t);

// Field queries and the current field, for callbacks.
int vcurfld(TRANSACTION t);
int vsetfld(TRANSACTION t, int field); // the cursor moves there if it is selectable
int vfldcount(TRANSACTION t);          // fields defined
int vfldrow(TRANSACTION t, int field);
int vfldselectable(TRANSACTION t, int field); // 1 when SELECT is on and SKIP off
WINDOWPTR vtxwindow(TRANSACTION t);           // the window of the read in progress

} // namespace kit
