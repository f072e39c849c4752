/*
 * Draws fields from the transaction's state into its window, choosing colours by whether the field
 * is current and already changed. Both drawing and cursor placement do nothing without a live
 * window, and t.active decides whether a current field is marked at all.
 */
#include "platform/kit/FormDisplay.h"

#include "platform/kit/FieldEditor.h"
#include "platform/kit/KitState.h"
#include "platform/kit/Screen.h"

namespace kit {
namespace {

// The contents as shown: with OPT_NOECHO a '*' for each non-blank placeholder.
std::string Shown(const Field& f)
{
    // A copy is masked, so the field's text keeps the real characters for storing.
    std::string shown = f.text;
    if (f.Option(OPT_NOECHO))
        for (int position : f.placeholders)
            if (shown[size_t(position)] != ' ')
                shown[size_t(position)] = '*';
    return shown;
}

} // namespace

void DrawField(Transaction& t, int index)
{
    if (!IsWindow(t.window))
        return; // deleted by a callback
    Field& f = t.fields[size_t(index)];
    bool current = t.active && index == t.current;
    if (!f.prompt.empty())
        PutCells(t.window, f.row, f.promptColumn, f.prompt, t.slots[current ? SLOT_PROMPT_CURRENT : SLOT_PROMPT_OTHER]);
    int slot = !current ? SLOT_CONTENT_OTHER : t.changed ? SLOT_CONTENT_EDITING : SLOT_CONTENT_CURRENT;
    PutCells(t.window, f.row, f.fieldColumn, Shown(f), t.slots[slot]);
}

void ShowCursor(Transaction& t)
{
    if (!t.active || !IsWindow(t.window))
        return;
    const Field& f = t.fields[size_t(t.current)];
    PlaceCursor(t.window, f.row, f.fieldColumn + CursorPosition(t, f));
}

} // namespace kit
