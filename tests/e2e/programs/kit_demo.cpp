// A demonstration of the window kit for the terminal test: a framed window
// with a form of one field of each kind, then a selection list. At the end
// the values go as text to the file named on the command line.
#include "platform/kit/Form.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitErrors.h"
#include "platform/kit/List.h"
#include "platform/kit/Window.h"

#include <cinttypes>
#include <cstdio>

namespace {

enum Colours { WINDOW = 1, FRAME, PROMPT, CONTENT, EDITING, LIST, HIGHLIGHT };

const char* const kColourNames[] = {"Red", "Green", "Blue", nullptr};
const char* const kCallSigns[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", nullptr};

struct Values {
    int16_t signed16 = -12;
    uint16_t unsigned16 = 500;
    uint32_t unsigned32 = 123456;
    uint16_t hex16 = 0xBEEF;
    char code[16] = "12:34.56";
    uint16_t colour = 0;
};

void SetColours()
{
    const int attributes[][2] = {{WINDOW, 0x1F},  {FRAME, 0x1E}, {PROMPT, 0x17},   {CONTENT, 0x70},
                                 {EDITING, 0x4F}, {LIST, 0x70},  {HIGHLIGHT, 0x47}};
    for (const auto& entry : attributes)
        kit::tblattr(entry[0], entry[1]);
}

// The form in its window; the read's result.
int EditValues(Values& values)
{
    kit::WINDOWPTR w = kit::vcreat(8, 40, WINDOW, 0);
    kit::vautofrm(w, kit::DOUBLE_FRAME, FRAME);
    kit::vmtitle(w, "Kit demo", kit::TITLE_TOP, kit::TITLE_LEFT, FRAME);
    kit::vmtitle(w, "Tab: next  Enter: done", kit::TITLE_BOTTOM, kit::TITLE_RIGHT, FRAME);
    kit::vlocate(w, 2, 5);
    kit::vshow(w);
    kit::TRANSACTION t = kit::vpreload(6, 1);
    kit::vdeffld(t, 0, kit::FIELD_SIGNED16, 0, 1, "Signed:", 12, "######", &values.signed16);
    kit::vdeffld(t, 1, kit::FIELD_UNSIGNED16, 1, 1, "Unsigned:", 12, "#####", &values.unsigned16);
    kit::vdeffld(t, 2, kit::FIELD_UNSIGNED32, 2, 1, "Long:", 12, "##########", &values.unsigned32);
    kit::vdeffld(t, 3, kit::FIELD_HEX16, 3, 1, "Hex:", 12, "!!!!", &values.hex16);
    kit::vdeffld(t, 4, kit::FIELD_TEXT, 4, 1, "Code:", 12, "99:99.99", values.code);
    kit::vdefenum(t, 5, 5, 1, "Colour:", 12, kColourNames, &values.colour);
    kit::vdefatsa(t, 0, 7, 1, "Space steps the colour", WINDOW);
    for (int field = 0; field < 4; ++field)
        kit::vfldopt(t, field, kit::OPT_RIGHTJUSTIFY, 1);
    kit::vfldopt(t, 4, kit::OPT_STRIP, 0);
    kit::vdefslot(t, kit::SLOT_PROMPT_CURRENT, PROMPT);
    kit::vdefslot(t, kit::SLOT_PROMPT_OTHER, WINDOW);
    kit::vdefslot(t, kit::SLOT_CONTENT_OTHER, CONTENT);
    kit::vdefslot(t, kit::SLOT_CONTENT_CURRENT, CONTENT);
    kit::vdefslot(t, kit::SLOT_CONTENT_EDITING, EDITING);
    return kit::vread(t, w, 1);
}

bool WriteValues(const char* path, const Values& values, int formResult, int listResult)
{
    std::FILE* out = std::fopen(path, "w");
    if (!out)
        return false;
    std::fprintf(out, "signed=%d\nunsigned=%u\nlong=%" PRIu32 "\nhex=%X\ncode=%s\ncolour=%s\nform=%d\nlist=%s\n",
                 values.signed16, values.unsigned16, values.unsigned32, values.hex16, values.code,
                 kColourNames[values.colour], formResult, listResult >= 0 ? kCallSigns[listResult] : "none");
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kit_demo OUTPUT-FILE\n");
        return 2;
    }
    SetColours();
    kit::sclear();
    Values values;
    int formResult = EditValues(values);
    int listResult = kit::listsel(4, 55, 4, kCallSigns, LIST, HIGHLIGHT, "Pick", LIST, nullptr);
    kit::vexit(WriteValues(argv[1], values, formResult, listResult) ? 0 : 1);
}
