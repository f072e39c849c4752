/*
 * Turns BIOS keystrokes into single key values and reads typed lines through DOS; the choice and
 * waiting functions are built on ReadKey.
 */
#include "install/Input.h"

#include "install/InstallText.h"
#include "platform/bios/Console.h"
#include "platform/bios/KeyCodes.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/DosSystem.h"

#include <cstring>

int ReadKey()
{
    int key = bios::bioskey(0);
    // A zero low byte marks an extended key: F1 arrives as 0x3B00 and stays above the character
    // range.
    return (key & 0xFF) ? (key & 0xFF) : key;
}

int ReadChoiceKey()
{
    int key = ReadKey();
    if (key >= ' ' && key <= 0xFF)
        bios::putch(key);
    Print("\n");
    return key;
}

void WaitForEnter()
{
    while (ReadKey() != KEY_ENTER) {
    }
}

bool WaitForEnterOrEscape()
{
    for (;;) {
        int key = ReadKey();
        if (key == KEY_ENTER)
            return true;
        if (key == KEY_ESCAPE)
            return false;
    }
}

void ReadAnswer(char* answer, int size)
{
    char line[256];
    dos::ReadLine(line, sizeof line);
    const char* start = line + std::strspn(line, " \t");
    size_t length = std::strlen(start);
    while (length > 0 && (start[length - 1] == ' ' || start[length - 1] == '\t'))
        --length;
    // With size 13 at most 12 characters are kept; size must be at least 1.
    if (length >= static_cast<size_t>(size))
        length = static_cast<size_t>(size) - 1;
    std::memmove(answer, start, length);
    answer[length] = '\0';
}
