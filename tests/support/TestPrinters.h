// The private print server (CUPS) that the test command starts (scripts/cups-private.sh;
// CUPS_SERVER names its socket): queues of a test's own that print into files, what they
// received, and a print service that is not there.
#pragma once

#include <string>
#include <vector>

// The print server's folder; fails the test when the test command started none, so that no
// test ever prints on a real printer of the machine.
std::string TestPrintServerFolder();

// Queues added for one test and removed again at its end. Each prints into a file of its
// own, passing the PDF through as it came.
class TestPrinters {
public:
    TestPrinters();
    ~TestPrinters();

    // Ready prints; Stopped takes jobs but holds them until it is started again; Rejecting
    // takes no jobs.
    enum class State { Ready, Stopped, Rejecting };
    // A new queue whose default paper is that of the description "a4", "roll80" or "roll58";
    // returns its name.
    std::string Add(const std::string& paper, State state = State::Ready);
    // Where the queue puts what it prints.
    std::string OutputOf(const std::string& queue) const;
    // The queue's output once its jobs are done (waits up to 20 s); "" when nothing came.
    std::string Printed(const std::string& queue) const;
    // How many jobs the queue holds, not yet printed.
    int WaitingJobs(const std::string& queue) const;

private:
    std::string folder_;
    std::vector<std::string> queues_;
};

// While it lives, the program finds no print service: CUPS_SERVER names a socket nobody
// listens on.
class NoPrintService {
public:
    NoPrintService();
    ~NoPrintService();

private:
    std::string previous_;
};
