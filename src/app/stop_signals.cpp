#include "app/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace {

// Written by the handler, so it can only be a plain flag of the signal-safe type.
volatile std::sig_atomic_t caughtSignal = 0;

void rememberSignal(int number) {
    if (caughtSignal == 0) caughtSignal = number;
}

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = rememberSignal;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

int caughtStopSignal() {
    return caughtSignal;
}
