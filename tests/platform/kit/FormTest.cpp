#include "KitFixture.h"

#include "platform/kit/Form.h"
#include "platform/kit/KitErrors.h"
#include "platform/kit/Picture.h"

#include <cstring>
#include <vector>

namespace {

using namespace kit;

// Keys that give a character are that character's code; the others have a zero low byte, so the
// two kinds can't collide.
constexpr int kTab = 0x0009, kEnter = 0x000D, kEsc = 0x001B, kShiftTab = 0x0F00, kF1 = 0x3B00;
constexpr int kHome = 0x4700, kUp = 0x4800, kLeft = 0x4B00, kRight = 0x4D00, kEnd = 0x4F00, kDown = 0x5000;
constexpr int kIns = 0x5200, kDel = 0x5300, kBackspace = 0x0008;

// What the callbacks saw.
std::vector<std::string> calls;

// A form in a 6 x 40 window at the screen's top left corner, so window and
// screen places are the same.
class Form : public KitTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the window is created on the screen it prepares.
        KitTest::SetUp();
        window = vcreat(6, 40, 1, 1);
        calls.clear();
    }
    // Queues keys (a text's characters, then the codes) and reads the transaction.
    int Read(TRANSACTION t, const char* typed, std::initializer_list<int> then = {})
    {
        bios::test::PushKeys(typed);
        Keys(then);
        // The 1 releases the transaction when the read ends, on Esc or an error too, so it must
        // not be used or freed afterwards.
        return vread(t, window, 1);
    }
    WINDOWPTR window = nullptr;
};

TEST(Picture, EachPlaceholderTakesItsCharacters)
{
    struct Case {
        char placeholder;
        bool hex;
        const char* taken;   // characters it takes as they are
        const char* refused; // characters it refuses
    } cases[] = {
        {'X', false, "aZ0 ~!:", "\x7F\x1B"}, {'A', false, "aZ ", "0-:"},    {'9', false, "09+-. ", "aA,"},
        {'$', false, "09+-. ", "aA,"},       {'#', false, "09+-. ", "aA,"}, {'!', false, "A0 ~", "\x7F"},
        {'!', true, "0AF9 ", "GgZ-"},
    };
    for (const Case& c : cases) {
        for (const char* p = c.taken; *p; ++p)
            EXPECT_EQ(AcceptedCharacter(c.placeholder, *p, c.hex), *p) << c.placeholder << " takes " << *p;
        for (const char* p = c.refused; *p; ++p)
            EXPECT_EQ(AcceptedCharacter(c.placeholder, *p, c.hex), -1) << c.placeholder << " refuses " << *p;
    }
    EXPECT_EQ(AcceptedCharacter('!', 'q', false), 'Q');
    EXPECT_EQ(AcceptedCharacter('!', 'f', true), 'F');
    EXPECT_EQ(AcceptedCharacter(':', '1', false), -1) << "a literal takes nothing";
}

TEST_F(Form, FieldKindsAreShownByTypeAndJustification)
{
    // The values sit near the limits of their types: 65535 is the highest for 16 bits, and
    // 4000000000 would turn negative if shown as a signed 32-bit number.
    int16_t negative = -5;
    uint16_t unsigned16 = 65535, hex = 0xBEEF, index = 1;
    uint32_t long32 = 4000000000u;
    char code[16] = "12:34.5";
    char text[8] = "abc";
    const char* const colours[] = {"red", "green", nullptr};
    // Room for seven fields, numbered 0 to 6, and one static text, numbered 0.
    TRANSACTION t = vpreload(7, 1);
    ASSERT_EQ(vdeffld(t, 0, FIELD_SIGNED16, 0, 0, "S:", 3, "######", &negative), 0);
    ASSERT_EQ(vdeffld(t, 1, FIELD_UNSIGNED16, 0, 10, nullptr, 10, "#####", &unsigned16), 0);
    ASSERT_EQ(vdeffld(t, 2, FIELD_UNSIGNED32, 1, 0, "", 0, "############", &long32), 0);
    ASSERT_EQ(vdeffld(t, 3, FIELD_HEX16, 1, 20, nullptr, 20, "!!!!!!", &hex), 0);
    ASSERT_EQ(vdeffld(t, 4, FIELD_TEXT, 2, 0, nullptr, 0, "99:99.99", code), 0);
    ASSERT_EQ(vdeffld(t, 5, FIELD_TEXT, 2, 20, nullptr, 20, "(XXXXX)", text), 0);
    ASSERT_EQ(vdefenum(t, 6, 3, 0, "Colour", 8, colours, &index), 0);
    ASSERT_EQ(vdefatsa(t, 0, 4, 2, "static text", 1), 0);
    // Fields 0, 2 and 3 are right-justified and field 1 is not. Field 2 is 12 wide and its number
    // has 10 digits, so two blanks come before it.
    for (int field : {0, 1, 2, 3})
        vfldopt(t, field, OPT_RIGHTJUSTIFY, field != 1);
    // With stripping off the data holds the literals as well, as "12:34.5" does. Field 5 keeps the
    // default, so its data is "abc" and the brackets come from the picture.
    vfldopt(t, 4, OPT_STRIP, 0);
    for (int field = 0; field < 7; ++field)
        vfldopt(t, field, OPT_SELECT, 0);
    EXPECT_EQ(vread(t, window, 1), 0) << "nothing selectable: drawn and done";
    EXPECT_EQ(Screen(0, 0, 16), "S:     -5 65535 ");
    EXPECT_EQ(Screen(1, 0, 26), "  4000000000          BEEF");
    EXPECT_EQ(Screen(2, 0, 28), "12:34.5             (abc  ) ");
    EXPECT_EQ(Screen(3, 0, 14), "Colour  green ");
    EXPECT_EQ(Screen(4, 0, 14), "  static text ");
}

TEST_F(Form, NumbersAreWrittenWhenTheFieldIsLeftOrTheFieldStays)
{
    struct Case {
        int type;
        const char* typed;
        int result;      // 0: left and completed; KIT_ESCAPE: stayed until Esc
        uint32_t stored; // the data afterwards
    } cases[] = {
        {FIELD_UNSIGNED16, "65535", 0, 65535},
        {FIELD_UNSIGNED16, "70000", KIT_ESCAPE, 7},
        {FIELD_UNSIGNED16, "-1", KIT_ESCAPE, 7},
        {FIELD_UNSIGNED16, "     ", 0, 0},
        {FIELD_UNSIGNED16, " 12  ", 0, 12},
        {FIELD_UNSIGNED16, "1 2", KIT_ESCAPE, 7},
        {FIELD_SIGNED16, "-32768", 0, 0x8000},
        {FIELD_SIGNED16, "32768", KIT_ESCAPE, 7},
        {FIELD_SIGNED16, "+12", 0, 12},
        {FIELD_SIGNED16, "-", KIT_ESCAPE, 7},
        {FIELD_UNSIGNED32, "4294967295", 0, 4294967295u},
        {FIELD_UNSIGNED32, "4294967296", KIT_ESCAPE, 7},
        {FIELD_HEX16, "ffff", 0, 0xFFFF},
        {FIELD_HEX16, "10000", KIT_ESCAPE, 7},
        {FIELD_UNSIGNED16, "1.5", KIT_ESCAPE, 7},
    };
    for (const Case& c : cases) {
        uint32_t data = 7, other = 0;
        TRANSACTION t = vpreload(2, 0);
        vdeffld(t, 0, c.type, 0, 0, nullptr, 0, c.type == FIELD_HEX16 ? "!!!!!!!!!!" : "##########", &data);
        vdeffld(t, 1, FIELD_UNSIGNED16, 1, 0, nullptr, 0, "#####", &other);
        bios::test::UseKeyQueue();
        EXPECT_EQ(Read(t, c.typed, {kEnter, kEnter, kEsc}), c.result) << c.typed;
        uint32_t expected = c.type == FIELD_UNSIGNED32 ? c.stored : (c.stored & 0xFFFF) | (7u & 0xFFFF0000u);
        EXPECT_EQ(data, expected) << c.typed;
    }
}

TEST_F(Form, LiteralsAreSkippedAndKeptWhereTheFieldAsks)
{
    char kept[16] = "", stripped[16] = "";
    TRANSACTION t = vpreload(2, 0);
    vdeffld(t, 0, FIELD_TEXT, 0, 0, nullptr, 0, "99:99.99", kept);
    vdeffld(t, 1, FIELD_TEXT, 1, 0, nullptr, 0, "99:99.99", stripped);
    vfldopt(t, 0, OPT_STRIP, 0);
    // The cursor jumps over ':' and '.', so 12345 fills the places as 12:34.5. The stripped field
    // gets its six digits back without the literals.
    EXPECT_EQ(Read(t, "12345\t123456\n"), 0);
    EXPECT_EQ(std::string(kept), "12:34.5");
    EXPECT_EQ(std::string(stripped), "123456");
    EXPECT_EQ(Screen(0, 0, 8), "12:34.5 ");
}

TEST_F(Form, TheEditorKeys)
{
    struct Case {
        std::vector<int> keys;
        const char* result;
    } cases[] = {
        {{'x', 'y'}, "xycd"},                           // overtype from the start
        {{kEnd, 'e', 'f'}, "abcdef"},                   // End after the text
        {{kEnd, kBackspace}, "abc"},                    // Backspace before the cursor
        {{kHome, kBackspace}, "abcd"},                  // nothing before the start
        {{kRight, kDel}, "acd"},                        // Del at the cursor
        {{kRight, kRight, kLeft, 'X'}, "aXcd"},         // Left and Right
        {{kIns, 'x'}, "xabcd"},                         // insert
        {{kIns, kIns, 'x'}, "xbcd"},                    // back to overtype
        {{kRight, ' '}, "a cd"},                        // a blank clears the placeholder
        {{kEnd, 'e', 'f', 'g'}, "abcdef"},              // a full field beeps
        {{kEnd, 'e', 'f', kIns, kHome, 'x'}, "abcdef"}, // no insert into a full field
        {{kEnd, kRight, kRight, kRight, 'q'}, "abcd"},  // the cursor stops after the field
        {{kDel, kDel, kDel, kDel, kDel}, ""},
        {{'\x7F'}, "abcd"}, // refused by X
    };
    for (const Case& c : cases) {
        char text[8] = "abcd";
        TRANSACTION t = vpreload(1, 0);
        vdeffld(t, 0, FIELD_TEXT, 0, 0, nullptr, 0, "XXXXXX", text);
        bios::test::UseKeyQueue();
        for (int key : c.keys)
            bios::test::PushKey(key);
        EXPECT_EQ(Read(t, "\n"), 0);
        EXPECT_EQ(std::string(text), c.result) << "case " << (&c - cases);
    }
}

TEST_F(Form, ARightJustifiedFieldIsClearedByTheFirstCharacterTyped)
{
    uint16_t typed = 456, edited = 456;
    TRANSACTION t = vpreload(2, 0);
    vdeffld(t, 0, FIELD_UNSIGNED16, 0, 0, nullptr, 0, "#####", &typed);
    vdeffld(t, 1, FIELD_UNSIGNED16, 1, 0, nullptr, 0, "#####", &edited);
    vfldopt(t, 0, OPT_RIGHTJUSTIFY, 1);
    vfldopt(t, 1, OPT_RIGHTJUSTIFY, 1);
    bios::test::PushKeys("7\t");
    // The End comes before any character, so 456 is kept: Backspace takes the 6 away and 9 makes
    // it 459. In field 0 the 7 came first and replaced everything.
    Keys({kEnd, kBackspace, '9', kEnter});
    EXPECT_EQ(vread(t, window, 1), 0);
    EXPECT_EQ(typed, 7);
    EXPECT_EQ(edited, 459) << "an editing key first keeps the contents";
    EXPECT_EQ(Screen(0, 0, 5), "    7");
}

TEST_F(Form, ListFieldsStepWithSpaceBackToTheFirst)
{
    const char* const ports[] = {"COM1", "COM2", "LPT", nullptr};
    // The list has entries 0 to 2, so 7 points outside it.
    uint16_t index = 1, outside = 7;
    TRANSACTION t = vpreload(2, 0);
    vdefenum(t, 0, 0, 0, nullptr, 0, ports, &index);
    vdefenum(t, 1, 1, 0, nullptr, 0, ports, &outside);
    // From COM2 the first space steps to LPT, x does nothing, and the second space goes round to
    // COM1.
    bios::test::PushKeys(" x ");
    Keys({kDown, kEnter});
    EXPECT_EQ(vread(t, window, 1), 0);
    EXPECT_EQ(index, 0) << "COM2, LPT, back to COM1";
    EXPECT_EQ(outside, 0) << "an index outside the list shows and keeps the first entry";
    EXPECT_EQ(Screen(0, 0, 4), "COM1");
    EXPECT_EQ(Screen(1, 0, 4), "COM1");
}

// Fields on three rows: 0 and 1 on row 0, 2 (not selectable) on row 1, 3 on
// row 2 below field 1, 4 on row 3 at the left. Each gets the letter typed.
TEST_F(Form, TheCursorMovesBetweenSelectableFields)
{
    struct Case {
        std::vector<int> keys;
        const char* fields; // the letter in each field afterwards
    } cases[] = {
        {{'a', kTab, 'b', kTab, 'c', kTab, 'd', kTab, 'e'}, "eb.cd"}, // Tab skips field 2, wraps to 0
        {{kShiftTab, 'a', kShiftTab, 'b'}, "--.ba"},                  // Shift-Tab wraps back
        {{kDown, 'a', kDown, 'b', kDown, 'c'}, "--.ab"},              // Down: next row with a field
        {{kTab, kDown, 'a'}, "--.a-"},                                // Down from the right: nearest column
        {{kTab, kDown, kDown, kUp, 'a'}, "--.a-"},                    // Up: the nearest earlier row
        {{kUp, 'a'}, "a-.--"},                                        // nothing above: stays
        {{kTab, kTab, kEnter, 'a'}, "--.-a"},                         // Enter to the next field
    };
    for (const Case& c : cases) {
        char texts[5][4] = {"-", "-", ".", "-", "-"};
        TRANSACTION t = vpreload(5, 0);
        vdeffld(t, 0, FIELD_TEXT, 0, 0, nullptr, 0, "X", texts[0]);
        vdeffld(t, 1, FIELD_TEXT, 0, 20, nullptr, 20, "X", texts[1]);
        vdeffld(t, 2, FIELD_TEXT, 1, 20, nullptr, 20, "X", texts[2]);
        vdeffld(t, 3, FIELD_TEXT, 2, 18, nullptr, 18, "X", texts[3]);
        vdeffld(t, 4, FIELD_TEXT, 3, 0, nullptr, 0, "X", texts[4]);
        vfldopt(t, 2, OPT_SELECT, 0);
        bios::test::UseKeyQueue();
        for (int key : c.keys)
            bios::test::PushKey(key);
        bios::test::PushKey(TransactionCompleteKey); // not a key: the keyboard never gives it
        EXPECT_EQ(Read(t, ""), 0);
        std::string fields;
        for (auto& text : texts)
            fields += text[0] ? text[0] : ' ';
        EXPECT_EQ(fields, c.fields) << "case " << (&c - cases);
    }
}

int rejectFirst = 0;
int ValidateField(TRANSACTION t)
{
    calls.push_back("field " + std::to_string(vcurfld(t)));
    return rejectFirst-- > 0 ? 0 : 1;
}
int ValidateTransaction(TRANSACTION t) { return calls.push_back("transaction"), 1; }
int Cancel(TRANSACTION t) { return calls.push_back("cancel"), 0; }
int Help(TRANSACTION t) { return calls.push_back("help"), 0; }
int EscWhenIdle(int) { return kEsc; }
int StartOnField2(TRANSACTION t) { return vsetfld(t, 2); }
int Filter(TRANSACTION t, int key)
{
    switch (key) {
    case 'a': return 'b';
    case 'z': return -1;
    case kEnter: return TransactionCompleteKey;
    default: return key;
    }
}

TEST_F(Form, LeavingAFieldWritesItsDataThenAsksTheFieldValidation)
{
    char first[4] = "", second[4] = "";
    TRANSACTION t = vpreload(2, 0);
    vdeffld(t, 0, FIELD_TEXT, 0, 0, nullptr, 0, "XXX", first);
    vdeffld(t, 1, FIELD_TEXT, 1, 0, nullptr, 0, "XXX", second);
    defvalfn(t, ValidateField);
    detvalid(t, ValidateTransaction);
    rejectFirst = 1;
    // The first Tab writes "x" and is refused, so y is added to the same field and the second Tab
    // is accepted. Enter then validates field 1 and, after it, the transaction.
    EXPECT_EQ(Read(t, "x\ty\tz\n"), 0);
    EXPECT_EQ(std::string(first), "xy") << "written before the validation kept the cursor";
    EXPECT_EQ(std::string(second), "z");
    EXPECT_EQ(calls, (std::vector<std::string>{"field 0", "field 0", "field 1", "transaction"}));
}

// As the edit screen's range check does: a value out of range is put back
// and the fields redrawn; the cursor stays in the field.
uint16_t limited = 5;
int RestoreAboveLimit(TRANSACTION t)
{
    if (limited <= 100)
        return 1;
    // The data has to be put back before vfldrfsh, which redraws the fields from it.
    limited = 5;
    vfldrfsh(t);
    // The row is copied here because the next number typed overwrites it before the read returns.
    calls.push_back(std::string(bios::test::ScreenRowText(0), 5));
    return 0;
}

TEST_F(Form, AFieldValidationThatPutsTheDataBackRedrawsTheField)
{
    uint16_t other = 0;
    limited = 5;
    TRANSACTION t = vpreload(2, 0);
    vdeffld(t, 0, FIELD_UNSIGNED16, 0, 0, nullptr, 0, "#####", &limited);
    vdeffld(t, 1, FIELD_UNSIGNED16, 1, 0, nullptr, 0, "#####", &other);
    vfldopt(t, 0, OPT_RIGHTJUSTIFY, 1);
    defvalfn(t, RestoreAboveLimit);
    // The 500 is stored, found too high and replaced by 5, which shows as "    5". The 4 of 42
    // then clears the right-justified field, so the result is 42 and not 542.
    EXPECT_EQ(Read(t, "500\t42\t9\n"), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"    5"}));
    EXPECT_EQ(limited, 42) << "typed again after the refresh";
    EXPECT_EQ(other, 9);
}

// The refusal routine's answer: leave the field (1) or stay in it (0).
int refusalAnswer = 0;
int Refuse(TRANSACTION t)
{
    calls.push_back("refused " + std::to_string(vcurfld(t)));
    return refusalAnswer;
}

TEST_F(Form, ANumberTheFieldCannotHoldGoesToTheRefusalRoutine)
{
    struct Case {
        int answer;
        int result; // 0: left and completed; KIT_ESCAPE: stayed until Esc
        std::vector<std::string> calls;
    } cases[] = {{0, KIT_ESCAPE, {"refused 0", "refused 0"}}, {1, 0, {"refused 0", "field 1"}}};
    for (const Case& c : cases) {
        uint16_t number = 7, other = 0;
        TRANSACTION t = vpreload(2, 0);
        vdeffld(t, 0, FIELD_UNSIGNED16, 0, 0, nullptr, 0, "#####", &number);
        vdeffld(t, 1, FIELD_UNSIGNED16, 1, 0, nullptr, 0, "#####", &other);
        defvalfn(t, ValidateField);
        detrefuse(t, Refuse);
        refusalAnswer = c.answer;
        calls.clear();
        bios::test::UseKeyQueue();
        EXPECT_EQ(Read(t, "70000", {kEnter, kEnter, kEsc}), c.result) << c.answer;
        EXPECT_EQ(number, 7) << "the data keeps its value";
        EXPECT_EQ(calls, c.calls) << c.answer;
    }
}

TEST_F(Form, EscCallsTheCancelRoutineAndLeavesTheDataAlone)
{
    uint16_t number = 5;
    char text[4] = "abc";
    TRANSACTION t = vpreload(2, 0);
    vdeffld(t, 0, FIELD_UNSIGNED16, 0, 0, nullptr, 0, "#####", &number);
    vdeffld(t, 1, FIELD_TEXT, 1, 0, nullptr, 0, "XXX", text);
    detcancel(t, Cancel);
    dethelp(t, Help);
    defidle(t, EscWhenIdle); // the Esc comes from the idle routine once the keys are done
    // The Tab stores 12 before the Esc comes, so that stays. Field 1 is never left, so xyz doesn't
    // reach its data, and the screen shows abc again.
    EXPECT_EQ(Read(t, "12\txyz", {kF1}), KIT_ESCAPE);
    EXPECT_EQ(number, 12) << "the field left before";
    EXPECT_EQ(std::string(text), "abc");
    EXPECT_EQ(Screen(1, 0, 3), "abc") << "the typing is dropped";
    EXPECT_EQ(calls, (std::vector<std::string>{"help", "cancel"}));
}

TEST_F(Form, TheReplaceKeyRoutineSubstitutesIgnoresAndCompletes)
{
    char first[4] = "", second[4] = "";
    TRANSACTION t = vpreload(2, 0);
    vdeffld(t, 0, FIELD_TEXT, 0, 0, nullptr, 0, "XXX", first);
    vdeffld(t, 1, FIELD_TEXT, 1, 0, nullptr, 0, "XXX", second);
    detrpkey(t, Filter);
    defvalfn(t, ValidateField);
    // Set here because the counter is global and keeps whatever the test before left in it.
    rejectFirst = 0;
    // The a becomes b, z is dropped and the second a becomes b. The key put in place of Enter ends
    // the form without visiting field 1, yet field 0 is still validated.
    EXPECT_EQ(Read(t, "aza\n"), 0) << "Enter became the transaction-complete key on the first field";
    EXPECT_EQ(std::string(first), "bb");
    EXPECT_EQ(calls, (std::vector<std::string>{"field 0"}));
}

TEST_F(Form, TheSetRoutineChoosesTheStartFieldAndTheCursorFollows)
{
    char texts[3][4] = {"", "", ""};
    TRANSACTION t = vpreload(3, 0);
    for (int i = 0; i < 3; ++i)
        vdeffld(t, i, FIELD_TEXT, i, 0, "F:", 3, "XXX", texts[i]);
    detset(t, StartOnField2);
    EXPECT_EQ(Read(t, "q", {TransactionCompleteKey}), 0);
    EXPECT_EQ(std::string(texts[2]), "q");
    EXPECT_EQ(std::string(texts[0]), "");
    // Field 2 lies on row 2 counted from 0, hence 3. Its contents start at column 3 and the q
    // moves the cursor to 4, hence 5.
    EXPECT_EQ(bios::wherey(), 3);
    EXPECT_EQ(bios::wherex(), 5) << "after the q (1-based)";
}

TEST_F(Form, ColourSlotsAndFieldOptions)
{
    // Gives each colour entry a value that can be told apart: entry 2 is 0x21 or 33, 3 is 49, 4 is
    // 65 and 6 is 97.
    for (int entry = 2; entry <= 6; ++entry)
        tblattr(entry, 0x10 * entry + 1);
    char secret[6] = "ab", mandatory[4] = "", previous[4] = "", copied[4] = "old";
    TRANSACTION t = vpreload(4, 0);
    vdeffld(t, 0, FIELD_TEXT, 0, 0, "P0", 3, "XXXXX", secret);
    vdeffld(t, 1, FIELD_TEXT, 1, 0, "P1", 3, "XXX", mandatory);
    vdeffld(t, 2, FIELD_TEXT, 2, 0, nullptr, 3, "XXX", previous);
    vdeffld(t, 3, FIELD_TEXT, 3, 0, nullptr, 3, "XXX", copied);
    vfldopt(t, 0, OPT_NOECHO, 1);
    vfldopt(t, 1, OPT_MANDATORY, 1);
    vfldopt(t, 2, OPT_USEPREVIOUS, 1);
    // Field 3 then edits its own copy of the text, and the data is written only when the whole
    // form is completed, not when the field is left.
    vfldopt(t, 3, OPT_USEEXTERNAL, 0);
    // Each slot points to the colour entry two above its own number, which ties the attributes
    // seen on screen to single slots.
    for (int slot = SLOT_PROMPT_CURRENT; slot <= SLOT_CONTENT_EDITING; ++slot)
        vdefslot(t, slot, slot + 2);
    // The first read stops (Esc) with field 0 being typed into.
    Keys({'c', kEsc});
    // The 0 keeps the transaction, since the same one is read again below.
    EXPECT_EQ(vread(t, window, 0), KIT_ESCAPE);
    EXPECT_EQ(Screen(0, 0, 8), "P0 **   ");

    bios::test::PushKey('c');
    bios::test::PushKey(0x10001); // no key the kit knows: ignored
    // The colours while field 0 is being edited are looked at in the help routine.
    struct Seen {
        static int Colours(TRANSACTION)
        {
            for (int column : {0, 3})
                for (int row : {0, 1})
                    calls.push_back(std::to_string(bios::ScreenCell(row, column).attribute));
            return 0;
        }
    };
    dethelp(t, Seen::Colours);
    // The first Tab goes to the empty mandatory field and the second is refused there. The x is
    // therefore typed into that field, and the m that follows makes it "xm".
    Keys({kF1, kTab, kTab, 'x'}); // the empty mandatory field keeps the cursor
    bios::test::PushKeys("m\tp\tnew\n");
    EXPECT_EQ(vread(t, window, 0), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"33", "49", "97", "65"}))
        << "prompts current 2, other 3; contents editing 6, other 4";
    EXPECT_EQ(std::string(secret), "cb");
    EXPECT_EQ(Screen(0, 0, 8), "P0 **   ");
    EXPECT_EQ(std::string(mandatory), "xm");
    EXPECT_EQ(std::string(copied), "new") << "written back at the end";

    // Use-previous: the text of the last read's end, not the data.
    std::strcpy(previous, "zzz");
    // Both data buffers are changed behind the form. Field 2 must ignore its change and show the p
    // typed before, while field 3 must still hold "ext" after the Esc.
    std::strcpy(copied, "ext");
    EXPECT_EQ(Read(t, "", {kEsc}), KIT_ESCAPE);
    EXPECT_EQ(Screen(2, 3, 3), "p  ");
    EXPECT_EQ(std::string(copied), "ext") << "not written back after Esc";
}

TEST_F(Form, DefinitionAndReadErrors)
{
    uint16_t data = 0;
    const char* const none[] = {nullptr};
    TRANSACTION t = vpreload(2, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(vdeffld(t, 2, FIELD_TEXT, 0, 0, nullptr, 0, "XX", &data), KIT_BAD_FIELD);
    EXPECT_EQ(vdeffld(t, 0, 2, 0, 0, nullptr, 0, "XX", &data), KIT_BAD_ARGUMENT) << "no such type";
    // A picture made up of literals alone has no place to type in and is refused.
    EXPECT_EQ(vdeffld(t, 0, FIELD_TEXT, 0, 0, nullptr, 0, "::", &data), KIT_BAD_PICTURE);
    EXPECT_EQ(vdeffld(t, 0, FIELD_TEXT, 0, 0, nullptr, 0, "XX", nullptr), KIT_BAD_ARGUMENT);
    // The list ends at its null entry, so this one is empty.
    EXPECT_EQ(vdefenum(t, 0, 0, 0, nullptr, 0, none, &data), KIT_NO_ENTRIES);
    EXPECT_EQ(vdefatsa(t, 1, 0, 0, "x", 1), KIT_BAD_FIELD);
    EXPECT_EQ(vfldopt(t, 0, OPT_SKIP, 1), KIT_BAD_FIELD) << "not defined";
    EXPECT_EQ(vdefslot(t, 5, 1), KIT_BAD_ARGUMENT);
    // Contents at column 35 and 5 wide end exactly at the window's 40 columns; column 36 below
    // needs 41. The definition accepts both, and the width is checked by vread.
    EXPECT_EQ(vdeffld(t, 0, FIELD_UNSIGNED16, 0, 0, nullptr, 35, "#####", &data), 0);
    EXPECT_EQ(vfldopt(t, 0, 10, 1), KIT_BAD_ARGUMENT);
    EXPECT_EQ(vfldcount(t), 1);
    // Two fields were announced and only field 0 is defined, so the read is refused until field 1
    // exists as well.
    EXPECT_EQ(vread(t, window, 0), KIT_NO_FIELDS);
    EXPECT_EQ(vdeffld(t, 1, FIELD_UNSIGNED16, 0, 0, nullptr, 36, "#####", &data), 0);
    EXPECT_EQ(vread(t, window, 0), KIT_BAD_PICTURE) << "wider than the window";
    // Defining field 1 again replaces it. The window's rows are 0 to 5, so row 6 is the first one
    // below it.
    EXPECT_EQ(vdeffld(t, 1, FIELD_UNSIGNED16, 6, 0, nullptr, 0, "#####", &data), 0);
    EXPECT_EQ(vread(t, window, 0), KIT_BAD_POSITION) << "below the window";
    // The release flag counts even though the window is refused, which is why the calls after this
    // one find the transaction gone.
    EXPECT_EQ(vread(t, nullptr, 1), KIT_BAD_WINDOW);
    EXPECT_EQ(vread(t, window, 1), KIT_BAD_TRANSACTION) << "released";
    EXPECT_EQ(vfree(t), KIT_BAD_TRANSACTION);
    EXPECT_EQ(vcurfld(nullptr), KIT_BAD_TRANSACTION);
    EXPECT_EQ(vpreload(-1, 0), nullptr);
    // vpreload can only return null, so the reason has to be fetched from vlasterr.
    EXPECT_EQ(vlasterr(), KIT_BAD_ARGUMENT);
}

} // namespace
