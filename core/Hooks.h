// The calls that the lower layers make up the stack: into the program's top,
// the window system and the data files. The program's top fills the table in
// for the mode it runs in (the window system in interactive mode, the console
// in command mode), as a driver's table of operations is filled in; each entry
// has the name and the contract of the function it stands for.
#pragma once

struct StationHooks {
    // The program's top.
    void (*ExitProgrammer)(int status) __attribute__((noreturn)); // as its callers rely on
    void (*CheckError)(int result);

    // The start-up screen, drawn by the database loader once the texts are loaded.
    void (*DisplayStartupScreen)(int version);

    // Dialogs.
    int (*DisplayError)(const char* text);
    int (*DisplayWarning)(const char* text, int confirm);
    int (*SelectCOMPort)();
    int (*SelectFile)(const char* pattern, char** name);
    int (*GetFilename)(char* buffer);

    // The status line.
    int (*ClearStatus)();
    int (*DisplayStatus)(const char* text);
    int (*ReportFileReadStatus)();
    int (*ReportPagerReadStatus)();

    // The log window.
    int (*CreateLogWindow)(const char* name);
    int (*DisplayLogPage)(char** lines);

    // The link's idle routine, called by long loops below the link.
    int (*Keepalive)(int unused);

    // Data files and the activity log, called by the pager operations.
    int (*ReadASCIIDataFile)(int dataSet, const char* path);
    int (*WriteASCIIDataFile)(int dataSet, const char* path);
    int (*LogData)();

    // The pager history, told by the pager operations: whether it is kept (the
    // reads it needs are sent only then), before a write changes what the
    // pager held (a failure stops the write), when the command has ended with
    // its result, and after a read to compare the pager with what the history
    // last saw in it.
    bool (*PagerHistoryKept)();
    int (*KeepPagerHistory)();
    void (*ClosePagerHistory)(int result);
    void (*ComparePagerHistory)();
};

extern StationHooks Hooks;
