/*
 * Sends the mails queued in `uitgaandemail` from a background thread and records each outcome. A
 * mail moves from 'wacht' to 'bezig' when claimed, to 'data' just before its data goes out, and
 * then to an end state chosen from the SMTP outcome. On the first round, mails left in 'data'
 * become 'onbekend' and those left in 'bezig' go back to 'wacht'. The MailSender thread wakes on
 * Kick or after each interval. It reconnects when the database settings differ or the connection
 * is lost, runs a round, and raises the generation so watchers can see changes. The free functions
 * at the end reach the sender that was installed.
 */
#include "exchange/MailSender.h"

#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/WholeNumber.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "exchange/MailStates.h"

namespace {
// The longest server reply kept (the column's size).
constexpr size_t kReplyLength = 1000;

// One claimed mail as it is read from the table. lastReason is the reply stored by the previous
// attempt ('' for null), and Record compares against it.
struct QueuedMail {
    int number = 0;
    std::string from;
    std::string to;
    std::string subject;
    std::string file;
    std::string lastReason;
};

// The field has to be among the columns of the query.
std::string Cell(const RowData& data, size_t row, const char* field) {
    return std::string(data.Text(row, size_t(data.FieldIndex(field))));
}

// The day log must not stop the sending; a line that cannot be written is left out.
void Log(const std::string& exeFolder, const std::string& line) {
    try {
        AppendDayLogIn(exeFolder, line);
    } catch (const std::exception&) {}
}

std::string Where(int number) { return " where mailnummer=" + std::to_string(number); }

// The update only matches a mail still in 'wacht', so exactly one changed row means this call took
// it. A 0 means the mail is skipped. The attempt is counted at the claim.
bool Claim(Connection& db, int number) {
    return db.Execute("update uitgaandemail set status='bezig',pogingen=pogingen+1,laatstepoging=now()" +
                      Where(number) + " and status='wacht'") == 1;
}

QueuedMail ReadMail(Connection& db, int number) {
    const RowData data =
        db.Query("select van,aan,onderwerp,bestand,ifnull(antwoord,'') as antwoord from uitgaandemail" + Where(number));
    // The DatabaseError reaches SendOne, which puts the mail back from 'bezig' to 'wacht' and
    // throws it again.
    if (data.RowCount() == 0) throw DatabaseError("E-mail " + std::to_string(number) + " is er niet meer");
    return {number,
            Cell(data, 0, "van"),
            Cell(data, 0, "aan"),
            Cell(data, 0, "onderwerp"),
            Cell(data, 0, "bestand"),
            Cell(data, 0, "antwoord")};
}

// At every call here, state is one of the mailstate constants. The reply is cut to 1000 bytes.
// verstuurd is only set for the sent state.
void SetState(Connection& db, int number, const char* state, const std::string& reply) {
    const bool sent = std::string(state) == mailstate::kSent;
    db.Execute(std::string("update uitgaandemail set status='") + state + "',antwoord=:antwoord" +
                   (sent ? ",verstuurd=now()" : "") + Where(number),
               {SqlValue::Str(reply.substr(0, kReplyLength))});
}

// Records what became of the attempt, with its day-log line.
void Record(Connection& db, const MailSendSettings& settings, const QueuedMail& mail, const MailOutcome& outcome) {
    const std::string why = MailFailureLine(outcome, settings.server);
    auto settle = [&](const char* state, const std::string& reply, const std::string& logged) {
        SetState(db, mail.number, state, reply);
        Log(settings.exeFolder, MailLogLine(mail.to, logged, mail.subject) + (reply.empty() ? "" : " (" + reply + ")"));
    };
    // The order decides: success first. Then data that went out without a final reply, which
    // cannot be known as delivered and is not tried again. Then a permanent refusal, and last a
    // retry.
    if (outcome.ok) {
        SetState(db, mail.number, mailstate::kSent, outcome.reply);
        Log(settings.exeFolder, MailLogLine(mail.to, "verstuurd", mail.subject));
    } else if (outcome.dataSent && !outcome.finalReply) {
        settle(mailstate::kUnknown, why, "onbekend");
    } else if (outcome.replyCode >= 500 && !outcome.loginRefused) {
        // The server refused this mail (its sender, its address, its content): trying again
        // by itself would only be refused again. A refused login concerns every mail: it waits.
        settle(mailstate::kRefused, outcome.reply, "geweigerd");
    } else if (why != mail.lastReason) {
        // A server that stays away for hours gives one line, not one every five minutes.
        settle(mailstate::kWaiting, why, "wacht");
    } else {
        // Same reason as last time: the state and reply are stored again, but no day-log line is
        // written.
        SetState(db, mail.number, mailstate::kWaiting, why);
    }
}

void SendClaimed(Connection& db, const MailSendSettings& settings, int number, const std::function<bool()>& stop) {
    const QueuedMail mail = ReadMail(db, number);
    std::string message;
    try {
        message = ReadFileBytes(OutboxFolderIn(settings.exeFolder) + "/" + mail.file);
    } catch (const FileError& error) {
        SetState(db, number, mailstate::kRefused, error.what());
        Log(settings.exeFolder, MailLogLine(mail.to, "geweigerd", mail.subject) + " (" + error.what() + ")");
        return;
    }
    MailServer server = settings.server;
    // A copy of the server settings carries the stop function, so the SMTP exchange can see that
    // the sender is stopping.
    server.stopRequested = stop;
    // In the store before the first byte of data goes out; when that fails, nothing goes.
    const auto markDataOut = [&] {
        try {
            return db.Execute("update uitgaandemail set status='data'" + Where(number) + " and status='bezig'") == 1;
        } catch (const DatabaseError&) {
            // A database error counts as a refused mark rather than an exception out of the send.
            return false;
        }
    };
    Record(db, settings, mail, SendMail(server, mail.from, mail.to, message, markDataOut));
}

void SendOne(Connection& db, const MailSendSettings& settings, int number, const std::function<bool()>& stop,
             const std::function<void()>& changed) {
    // A mail that cannot be claimed is passed over quietly. changed runs after the claim and again
    // after the outcome.
    if (!Claim(db, number)) return;
    if (changed) changed();
    try {
        SendClaimed(db, settings, number, stop);
    } catch (const std::exception&) {
        // The store failed before anything of the mail went out (its data are marked before
        // they go): it waits again, when the store lets it.
        try {
            // Only a mail still in 'bezig' is put back, so one already in 'data' or in an end
            // state keeps its state. An error here is swallowed and the first one is thrown again.
            db.Execute("update uitgaandemail set status='wacht'" + Where(number) + " and status='bezig'");
        } catch (const std::exception&) {}
        throw;
    }
    if (changed) changed();
}

bool SameDatabase(const ConnectionParams& a, const ConnectionParams& b) {
    // All four fields count, so a changed password also forces a new connection.
    return a.host == b.host && a.database == b.database && a.user == b.user && a.password == b.password;
}
}  // namespace

MailServer MailServerOf(const TSettings& settings) {
    return MailServerAt(settings.mailServer, settings.mailPort, settings.mailUser, settings.mailPassword);
}

MailSendSettings MailSendSettingsOf(const TSettings& settings) {
    // A copy for the thread, so a round does not read the live Settings.
    return {{settings.SQLDB_Host, settings.SQLDB_DBnaam, settings.SQLDB_User, settings.SQLDB_Password},
            MailServerOf(settings),
            settings.ExeFolder};
}

void RecoverInterruptedMails(Connection& db, const std::string& exeFolder) {
    // Read before the update so that each mail can be logged. 'data' is settled before 'bezig' is
    // put back.
    const RowData interrupted =
        db.Query("select aan,onderwerp from uitgaandemail where status='data' order by mailnummer");
    const std::string why = "het programma stopte terwijl de e-mail verstuurd werd";
    db.Execute("update uitgaandemail set status='onbekend',antwoord=:antwoord where status='data'",
               {SqlValue::Str(why)});
    for (size_t row = 0; row < interrupted.RowCount(); ++row)
        Log(exeFolder, MailLogLine(Cell(interrupted, row, "aan"), "onbekend", Cell(interrupted, row, "onderwerp")) +
                           " (" + why + ")");
    db.Execute("update uitgaandemail set status='wacht' where status='bezig'");
}

void SendWaitingMails(Connection& db, const MailSendSettings& settings, const std::function<bool()>& stop,
                      const std::function<void()>& changed) {
    if (settings.server.host.empty()) return;  // no mail server set up yet: the mails wait
    // The list is taken once, in number order. A mail queued during the round waits for the next
    // one.
    const RowData waiting = db.Query("select mailnummer from uitgaandemail where status='wacht' order by mailnummer");
    for (size_t row = 0; row < waiting.RowCount(); ++row) {
        // Stopping is checked between mails, so the mail already started is finished and recorded.
        if (stop && stop()) return;
        SendOne(db, settings, WholeNumber(Cell(waiting, row, "mailnummer")).value_or(0), stop, changed);
    }
}

// The thread starts running Run from the constructor.
MailSender::MailSender(std::chrono::milliseconds interval) : interval_(interval), thread_([this] { Run(); }) {}

MailSender::~MailSender() {
    {
        std::lock_guard lock(mutex_);
        // stop_ is set under the mutex so the wait predicate sees it. stopping_ lets a round in
        // progress break off at its next check.
        stop_ = true;
    }
    stopping_ = true;
    wake_.notify_all();
    // Waits for the current mail to finish before the object goes.
    thread_.join();
}

void MailSender::Kick(const MailSendSettings& settings) {
    {
        std::lock_guard lock(mutex_);
        settings_ = settings;
        // The last settings win. Several kicks before the thread wakes give one round.
        kicked_ = true;
    }
    wake_.notify_all();
}

void MailSender::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // Returns once no kick is pending and no round is running, whether that round came from a kick
    // or from the interval.
    idle_.wait(lock, [this] { return !kicked_ && !busy_; });
}

void MailSender::Run() {
    Connection db;
    std::optional<ConnectionParams> connectedWith;
    std::unique_lock lock(mutex_);
    while (true) {
        // Wakes on stop, on a kick, or when the interval has passed. After a timeout, a round
        // still runs with the last settings.
        wake_.wait_for(lock, interval_, [this] { return stop_ || kicked_; });
        if (stop_) break;
        kicked_ = false;
        // Until the first Kick there are no settings, and no round runs.
        if (!settings_) continue;
        const MailSendSettings settings = *settings_;
        busy_ = true;
        // The round runs without the mutex, so Kick and WaitUntilIdle do not wait for the mail
        // server.
        lock.unlock();
        try {
            // Reconnects when there was never a connection, when the database settings changed, or
            // when the connection dropped. A failed connect skips the round until the next wake.
            if (!connectedWith || !SameDatabase(*connectedWith, settings.database) || !db.Connected()) {
                connectedWith.reset();
                if (db.Connect(settings.database)) connectedWith = settings.database;
            }
            if (connectedWith) Round(db, settings);
        } catch (const std::exception&) {
            // The store or a file failed: what was recorded stays, the next round goes on.
        }
        lock.lock();
        busy_ = false;
        // Every finished round raises the generation, even one that failed or did nothing.
        ++generation_;
        idle_.notify_all();
    }
    // After stopping, waiters in WaitUntilIdle are let go.
    busy_ = false;
    idle_.notify_all();
}

void MailSender::Round(Connection& db, const MailSendSettings& settings) {
    // recovered_ is only set after recovery succeeds. If recovery throws, it runs again on the
    // next round.
    if (!recovered_) {
        RecoverInterruptedMails(db, settings.exeFolder);
        recovered_ = true;
    }
    SendWaitingMails(
        db, settings, [this] { return stopping_.load(); }, [this] { ++generation_; });
}

namespace {
// Null until a sender is installed. Without one, SendQueuedMailsSoon does nothing and
// MailSenderGeneration gives 0.
MailSender* installedSender = nullptr;
}

void InstallMailSender(MailSender* sender) { installedSender = sender; }

void SendQueuedMailsSoon() {
    // The settings are taken from Settings at the moment of the kick.
    if (installedSender) installedSender->Kick(MailSendSettingsOf(Settings));
}

unsigned long long MailSenderGeneration() { return installedSender ? installedSender->Generation() : 0; }
