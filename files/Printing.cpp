// Printing a data set in the data file layout, or the text screen, with the
// printer reset and checked first, the link kept alive between pieces and Esc
// stopping the print after the current piece. Each print is one printer job,
// ended and waited for when the print is done: a job that fails then is
// warned of with its reason, and a retry runs the whole print again.
#include <cstdint>

#include "comms/Hardware.h"
#include "comms/Link.h"
#include "comms/Printer.h"
#include "core/Hooks.h"
#include "core/MessageNumbers.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "files/DataFiles.h"
#include "files/Printing.h"
#include "platform/bios/Console.h"
#include "platform/bios/KeyCodes.h"
#include "platform/bios/Keyboard.h"

namespace {

constexpr int kPieceSize = 73;
constexpr int kPieces = kASCIIDataBufferSize / kPieceSize;
constexpr int kPrintedRowSize = bios::kScreenColumns + 2; // the characters, CR, LF

// One screen row as read (character and attribute per cell), compacted in
// place into the printed row.
uint8_t ScreenLineBuffer[2 * bios::kScreenColumns];

int ShowStatus(int message)
{
    const char* text;
    int result = GetTextString(message, &text);
    if (result >= 0)
        result = Hooks.ClearStatus();
    return result < 0 ? result : Hooks.DisplayStatus(text);
}

// The checks and the status message every print starts with: 0, -1 (not
// printed) or the status display's result.
int StartPrint(int message)
{
    if (ParallelPortFitted == 0) {
        ReportError(MSG_NO_PRINTER_PORT, DOSReturnCode);
        return RESULT_REPORTED;
    }
    for (int problem = ResetPrinter(); problem != 0; problem = ResetPrinter())
        if (ReportPrinterProblem(problem) != 1)
            return RESULT_REPORTED;
    return ShowStatus(message);
}

// True when an Esc is among the keys waiting; every waiting key is taken.
bool EscapeWaiting()
{
    bool escape = false;
    while (bios::bioskey(1))
        escape |= bios::bioskey(0) == KEY_ESCAPE;
    return escape;
}

// Sends one piece and looks at the keyboard: 0, or -1 when the printer was
// given up or the operator pressed Esc.
int SendPiece(const char* data, int count)
{
    if (SendStringToPrinter(data, count, Keepalive) < 0)
        return RESULT_REPORTED;
    Keepalive(0);
    return EscapeWaiting() ? RESULT_REPORTED : 0;
}

// Screen row (0-based) into the printed row: its characters, NUL as a blank, CR LF.
const char* ReadScreenRow(int row)
{
    for (int column = 0; column < bios::kScreenColumns; ++column) {
        const bios::Cell cell = bios::ScreenCell(row, column);
        ScreenLineBuffer[2 * column] = cell.character;
        ScreenLineBuffer[2 * column + 1] = cell.attribute;
    }
    for (int column = 0; column < bios::kScreenColumns; ++column) {
        const uint8_t character = ScreenLineBuffer[2 * column];
        ScreenLineBuffer[column] = character == 0 ? ' ' : character;
    }
    ScreenLineBuffer[bios::kScreenColumns] = '\r';
    ScreenLineBuffer[bios::kScreenColumns + 1] = '\n';
    return reinterpret_cast<const char*>(ScreenLineBuffer);
}

// Waits for the end of the print's job, keeping the link alive: 0 printed,
// 1 to 4 the problem class of a job that failed, -1 given up with Esc (its
// command is stopped).
int AwaitPrinterJob()
{
    for (;;) {
        int problem = EndPrinterJob();
        if (problem != kPrinterJobRunning)
            return problem;
        Keepalive(0);
        if (EscapeWaiting()) {
            GiveUpPrinterJob();
            return RESULT_REPORTED;
        }
    }
}

// The status message cleared after a print: 0, or the print's failure, or
// the clearing's.
int EndPrint(int result)
{
    int cleared = Hooks.ClearStatus();
    if (result < 0)
        return result;
    return cleared < 0 ? cleared : 0;
}

// Runs a print: send(what) sends it (0, or negative when stopped or failed).
// The job ends with the print; a job that fails at its end is warned of, and
// the operator's retry runs the whole print again. Results as EndPrint's.
int RunPrint(int message, int (*send)(int), int what)
{
    for (;;) {
        int result = StartPrint(message);
        if (result < 0)
            return result;
        result = send(what);
        if (result < 0) {
            StopPrinterJob();
            return EndPrint(result);
        }
        int problem = AwaitPrinterJob();
        if (problem <= 0)
            return EndPrint(problem);
        if (ReportPrinterProblem(problem) != 1)
            return EndPrint(RESULT_REPORTED);
    }
}

int SendDataSet(int dataSet)
{
    int result = FormatOutput(dataSet, ASCIIDataBuffer);
    for (int piece = 0; piece < kPieces && result >= 0; ++piece)
        result = SendPiece(ASCIIDataBuffer + piece * kPieceSize, kPieceSize);
    return result;
}

int SendScreen(int /*unused*/)
{
    int result = 0;
    for (int row = 0; row < bios::kScreenRows && result >= 0; ++row)
        result = SendPiece(ReadScreenRow(row), kPrintedRowSize);
    return result;
}

} // namespace

int DataOutputPrinter(int dataSet)
{
    return RunPrint(dataSet == READ_ONLY_DATA_SET ? MSG_PRINTING_PAGER : MSG_PRINTING_EDITED, SendDataSet, dataSet);
}

int PrintScreen() { return RunPrint(MSG_PRINTING_SCREEN, SendScreen, 0); }
