// Sends the queued mails in the background, off the screen's thread: at once when woken
// (a mail was queued, "Upload bestellingen", "Nu versturen") and again every 5 minutes.
// A mail goes at most once: the sender claims it in the store before it connects, marks
// it there before its first byte of data goes out, and records the server's final reply;
// a mail whose data went out without a final reply is "onbekend" and waits for a person.
// A 4xx reply leaves it waiting, a 5xx makes it "geweigerd". Each mail goes on its own,
// so one that fails holds back no other. The sender has a database connection of its own
// and never talks to the person; screens see its work in the store.
#pragma once

#include "net/MailClient.h"
#include "store/Connection.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

struct TSettings;

// What the sender needs, copied from the settings on the screen's thread.
struct MailSendSettings {
    ConnectionParams database;
    MailServer server;
    std::string exeFolder;
};

MailServer MailServerOf(const TSettings& settings);
MailSendSettings MailSendSettingsOf(const TSettings& settings);

// After the program stopped while mails were being sent: one whose data went out becomes
// "onbekend" (with a day-log line), one claimed before that waits again.
void RecoverInterruptedMails(Connection& db, const std::string& exeFolder);

// Sends every waiting mail once, each on its own; changed runs after each change of a
// mail's state, stop is asked between mails and while waiting on the server.
void SendWaitingMails(Connection& db, const MailSendSettings& settings, const std::function<bool()>& stop = {},
                      const std::function<void()>& changed = {});

class MailSender {
public:
    static constexpr std::chrono::milliseconds kInterval{5 * 60 * 1000};

    explicit MailSender(std::chrono::milliseconds interval = kInterval);
    // Ends an attempt under way (its mail keeps the state that is true of it) and waits
    // for the thread.
    ~MailSender();
    MailSender(const MailSender&) = delete;
    MailSender& operator=(const MailSender&) = delete;

    // A round as soon as the thread is free, with these settings (kept for the rounds
    // after it). The first round first recovers from an earlier stop.
    void Kick(const MailSendSettings& settings);
    // Grows with every change the sender makes; screens redraw when it moved.
    unsigned long long Generation() const { return generation_.load(); }
    // Waits until the rounds asked for so far are done.
    void WaitUntilIdle();

private:
    void Run();
    void Round(Connection& db, const MailSendSettings& settings);

    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<MailSendSettings> settings_;
    bool kicked_ = false;
    bool busy_ = false;
    bool stop_ = false;
    bool recovered_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<unsigned long long> generation_{0};
    std::thread thread_;
};

// The application's sender (none in most tests: then queued mails only wait).
void InstallMailSender(MailSender* sender);
// Wakes the installed sender with the current settings.
void SendQueuedMailsSoon();
// The installed sender's Generation(); 0 without one.
unsigned long long MailSenderGeneration();
