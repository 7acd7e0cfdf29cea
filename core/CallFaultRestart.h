#pragma once

#include <QString>

#include <optional>

// Brings the program back when a fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT)
// strikes while a call engine runs: the SIP and media libraries are not ours to
// mend, and their crash must not leave the resident without the next visitor. The
// program starts itself again in place (the same process id, so that the instance
// lock and whoever watches the process see one program), told which visit's call
// was cut. A fault with no engine running ends the program as before, and so does
// one that would be the sixth restart within ten minutes: a fault at every start
// never loops. Only on Linux; elsewhere, and in sanitizer builds (their own
// handlers report the fault), nothing is installed.
class CallFaultRestart
{
public:
    // What the run before this one left when a fault ended it.
    struct CutCall
    {
        // The visit whose call was cut; empty when no answered visit was under way
        // (an engine prepared while the popup rang, the hidden test call).
        QString visitId;
    };

    // At the very start of main, before any thread or Qt object: installs the
    // handlers and takes what an earlier run left in the environment.
    static void install(int argc, char **argv);
    // Set when this start follows a fault.
    static std::optional<CutCall> cutCall();

    // The answered visit whose call is under way, empty for none. GUI thread.
    static void setCallVisit(const QString &id);

    // Held by each engine while its thread runs.
    class EngineRunning
    {
    public:
        EngineRunning();
        ~EngineRunning();
        EngineRunning(const EngineRunning &) = delete;
        EngineRunning &operator=(const EngineRunning &) = delete;
    };
};
