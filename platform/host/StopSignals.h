// Requests to stop (SIGHUP, SIGTERM, SIGINT) and the holds that keep them
// from cutting a pager operation in two.
#pragma once

namespace host {

// Takes SIGHUP, SIGTERM and SIGINT (those not ignored: nohup and break
// checking stay as they are). Outside a hold such a signal ends the program
// at once by that signal, after the restore step; inside a hold it is kept
// until the hold ends. Calling it again changes nothing.
void InstallStopSignals();

// The step that gives the terminal back before the program ends by a signal:
// async-signal-safe calls only; it runs at most once.
void SetSignalRestore(void (*restore)());

// Inside a hold, keeps a stop request as if `signal` had come (a hang-up that
// shows as the end of the terminal's input before its signal) and returns
// true; outside one, false.
bool KeepStopRequest(int signal);

// While it lives, a stop request is held. If one arrived, End() says which;
// the holder finishes its work and then ends the program. A hold that has
// kept a request for longer than its bound lets it end the program after
// all, so a hold that never ends cannot keep the program running.
class StopSignalHold {
public:
    explicit StopSignalHold(unsigned boundSeconds);
    ~StopSignalHold();
    StopSignalHold(const StopSignalHold&) = delete;
    StopSignalHold& operator=(const StopSignalHold&) = delete;

    // Ends the hold: the signal that arrived during it, or 0.
    int End();

private:
    bool ended_ = false;
};

} // namespace host
