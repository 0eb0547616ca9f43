/*
 * Drives the mail outbox end to end against a local SMTP test peer. Each test queues mails through
 * Queue, runs one or more sender rounds, and then reads the uitgaandemail row, the peer's received
 * messages and the day log. The peer's Rules steer its replies per recipient (tempfail, refuse,
 * drop, stall, hang), and the tests follow the mail's status through "wacht", "verstuurd",
 * "geweigerd" and "onbekend", together with the attempt count and the stored reason. Further tests
 * cover refused TLS and login, a kill in the middle of sending followed by recovery, the
 * background sender and implicit TLS.
 */
#include "base/Base64.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "exchange/MailSender.h"
#include "exchange/Outbox.h"
#include "exchange/OutboxScreen.h"
#include "support/MailText.h"
#include "support/SmtpPeer.h"
#include "support/TestDatabase.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {
const std::string kSubject = "Pakbon Groothandel 05-03-2024";

// A PDF-like file with every byte value, CR LF pairs and lines that start with a dot.
std::string SamplePdf() {
    std::string pdf = "%PDF-1.4\n";
    // Because 7 and 256 share no factor, i * 7 % 256 walks through all 256 byte values once in
    // every 256 steps, so 20000 bytes hold about 78 full cycles.
    for (int i = 0; i < 20000; ++i) pdf += static_cast<char>(i * 7 % 256);
    // After the binary part come a lone dot line and a double dot line, each after CR LF. The
    // byte-for-byte check further down only holds if the sender escapes these lines and the peer
    // restores them.
    return pdf + "\r\n.\r\n..\r\n%%EOF\n";
}

// The peer member is built in the fixture's constructor, before SetUp runs, and it keeps its
// working files in the fixture's folder. SetUp then writes the peer's address into Settings.
class MailOutboxTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        peer.UseInSettings();
    }
    // Queues one mail with a fixed subject, body and PDF attachment, plus a last field built from
    // the recipient. It returns the mail number that Column and State look up.
    int Queue(const std::string& to, const std::string& pdf = "%PDF-1.4 klein") {
        return QueueMail({to,
                          kSubject,
                          "Beste Jansen,\n\nHierbij de pakbon.\n",
                          {"Pakbon325-10.pdf", "application/pdf", pdf},
                          "pakbon-" + to});
    }
    // One round of the sender, on a connection of its own, as its thread runs it.
    void SendRound() {
        Connection db;
        // ASSERT_TRUE returns only from this helper. If the connect fails, the failure is recorded
        // and the calling test goes on.
        ASSERT_TRUE(db.Connect(MailSendSettingsOf(Settings).database)) << db.LastError();
        // Each round gets a fresh connection and re-reads the settings, so it sees what earlier
        // rounds and Queue committed.
        SendWaitingMails(db, MailSendSettingsOf(Settings));
    }
    std::string Column(int mail, const std::string& column) {
        // The column name is pasted into the SQL, so it must be a real column of uitgaandemail.
        return QueryText("select " + column + " from uitgaandemail where mailnummer=" + std::to_string(mail));
    }
    std::string State(int mail) { return Column(mail, "status"); }
    size_t LogLinesWith(const std::string& part) {
        const std::vector<std::string> lines = DayLogLines();
        // Counts substring matches, so a test can assert that a message was logged exactly once
        // without comparing the whole log.
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    SmtpPeer peer{folder.File("smtp")};
};
}  // namespace

TEST_F(MailOutboxTest, AQueuedMailArrivesOnceWithThePdfByteForByteAndTheMessageIdOfItsQueueing) {
    const std::string pdf = SamplePdf();
    const int mail = Queue("winkel@jansen.nl", pdf);
    // The Message-ID is fixed when the mail is queued; the header check below ties the sent
    // message to this stored value.
    const std::string messageId = Column(mail, "messageid");
    // Queueing writes the message file under bestel/uitgaand, with the file name stored in the
    // bestand column.
    EXPECT_TRUE(FileExists(folder.File("bestel/uitgaand/" + Column(mail, "bestand"))));
    EXPECT_EQ(State(mail), "wacht");

    SendRound();
    // The second round finds the mail already "verstuurd" and sends nothing, which is why one
    // message arrives and pogingen stays 1.
    SendRound();
    const std::vector<std::string> received = peer.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(MailHeader(received[0], "Message-ID"), messageId);
    EXPECT_EQ(MailHeader(received[0], "To"), "winkel@jansen.nl");
    EXPECT_EQ(MailHeader(received[0], "From"), "bus07@zivo-groothandel.nl");
    EXPECT_EQ(MailHeader(received[0], "Subject"), kSubject);
    EXPECT_NE(received[0].find("Content-Type: application/pdf; name=\"Pakbon325-10.pdf\""), std::string::npos);
    // MailAttachment64 decodes the base64 part, so equality shows that every byte of SamplePdf,
    // the dot lines included, came through.
    EXPECT_EQ(MailAttachment64(received[0]), pdf);
    // Lists the envelope recipients of the first received message, one per line.
    EXPECT_EQ(peer.RecipientsOf(1), "winkel@jansen.nl\n");
    EXPECT_EQ(State(mail), "verstuurd");
    EXPECT_EQ(Column(mail, "pogingen"), "1");
    EXPECT_EQ(LogLinesWith("E-mail aan winkel@jansen.nl in de wachtrij gezet: " + kSubject), 1u);
    EXPECT_EQ(LogLinesWith("E-mail aan winkel@jansen.nl verstuurd: " + kSubject), 1u);
}

TEST_F(MailOutboxTest, WithTheServerDownAMailWaitsAndGoesOnceWhenItIsUp) {
    // The port is read before Stop because the expected refusal text names it.
    const int port = peer.Port();
    peer.Stop();
    const int mail = Queue("winkel@jansen.nl");
    SendRound();
    SendRound();
    EXPECT_EQ(State(mail), "wacht");
    // Each failed round counts one attempt, so two rounds give "2" while the status stays "wacht".
    EXPECT_EQ(Column(mail, "pogingen"), "2");
    const std::string why = "Geen verbinding met 127.0.0.1:" + std::to_string(port) + ": de verbinding wordt geweigerd";
    EXPECT_EQ(Column(mail, "antwoord"), why);
    // The reason did not change between the two rounds, so the day log holds it once.
    EXPECT_EQ(LogLinesWith("E-mail aan winkel@jansen.nl wacht: " + kSubject + " (" + why + ")"), 1u)
        << "the same reason is logged once";

    // A new peer in its own folder replaces the stopped one in the settings. The first round sends
    // the waiting mail and the second finds nothing left.
    SmtpPeer up(folder.File("smtp-up"));
    up.UseInSettings();
    SendRound();
    SendRound();
    EXPECT_EQ(up.Received().size(), 1u);
    EXPECT_EQ(State(mail), "verstuurd");
}

TEST_F(MailOutboxTest, A451WaitsAndGoesOnceLaterA550IsRefusedWithItsReplyAndTheOthersStillGo) {
    // One round with three mails: tempfail leaves its mail "wacht" with the 451 reply, refuse
    // makes its mail "geweigerd" with the full 550 reply, and the third mail still goes out.
    peer.Rules({{"vol@winkel.nl", "tempfail"}, {"onbekend@winkel.nl", "refuse"}});
    const int full = Queue("vol@winkel.nl");
    const int unknown = Queue("onbekend@winkel.nl");
    const int fine = Queue("jansen@winkel.nl");
    SendRound();
    EXPECT_EQ(State(full), "wacht");
    EXPECT_EQ(Column(full, "antwoord"),
              "De mailserver antwoordt: 451 4.3.0 Mailbox temporarily unavailable, try again later");
    const std::string refusal = "550 5.1.1 <onbekend@winkel.nl>: Recipient address rejected: User unknown";
    EXPECT_EQ(State(unknown), "geweigerd");
    EXPECT_EQ(Column(unknown, "antwoord"), refusal);
    EXPECT_EQ(State(fine), "verstuurd");
    EXPECT_EQ(LogLinesWith("E-mail aan onbekend@winkel.nl geweigerd: " + kSubject + " (" + refusal + ")"), 1u);

    // With the rules cleared, only the waiting mail goes. The peer's list then holds the mail sent
    // earlier and this one, in that order.
    peer.Rules({});
    SendRound();
    SendRound();
    const std::vector<std::string> received = peer.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(MailHeader(received[0], "To"), "jansen@winkel.nl");
    EXPECT_EQ(MailHeader(received[1], "To"), "vol@winkel.nl");
    EXPECT_EQ(State(full), "verstuurd");
    EXPECT_EQ(State(unknown), "geweigerd") << "a refused mail is not tried again by itself";
}

TEST_F(MailOutboxTest, DroppedAfterItsDataAMailIsUnknownAndGoesAgainOnlyAfterAPersonsYes) {
    // With drop, the peer cuts the connection after the message data, so the sender cannot tell
    // whether the mail arrived and marks it "onbekend".
    peer.Rules({{"*", "drop"}});
    const int mail = Queue("jansen@winkel.nl");
    SendRound();
    EXPECT_EQ(State(mail), "onbekend");
    EXPECT_EQ(LogLinesWith("E-mail aan jansen@winkel.nl onbekend: " + kSubject), 1u);
    peer.Rules({});
    SendRound();
    EXPECT_EQ(peer.Received().size(), 1u) << "an unknown mail is never sent again by itself";

    TOutboxScreen screen;
    // The outbox screen lists the mail. Retry asks the person first: a No leaves the mail unsent,
    // and a Yes puts it back to "wacht".
    screen.Load();
    ASSERT_EQ(screen.entries.size(), 1u);
    EXPECT_EQ(screen.entries[0].status, "onbekend");
    screen.selected = 0;
    const std::string question = "ask: Deze e-mail is misschien al aangekomen. Toch nog een keer versturen?";
    // Answers preloads the reply to the next question, and events records every question asked.
    person.Answers({Answer::No});
    screen.Retry();
    SendRound();
    EXPECT_EQ(person.events, std::vector<std::string>{question});
    EXPECT_EQ(peer.Received().size(), 1u);

    person.Answers({Answer::Yes});
    screen.Retry();
    EXPECT_EQ(screen.entries[0].status, "wacht");
    SendRound();
    SendRound();
    const std::vector<std::string> received = peer.Received();
    ASSERT_EQ(received.size(), 2u);
    // The resent mail reuses the queued row, so it carries the same Message-ID as the first
    // delivery.
    EXPECT_EQ(MailHeader(received[1], "Message-ID"), MailHeader(received[0], "Message-ID"));
    EXPECT_EQ(State(mail), "verstuurd");
}

TEST_F(MailOutboxTest, WithoutEncryptionATrustedCertificateOrTheRightLoginNothingIsSent) {
    // Each case sets the TLS mode the server offers, the certificate it presents and the password
    // placed in the settings.
    struct Case {
        const char* name;
        SmtpTls tls;
        const char* certificate;
        const char* password;
        std::string why;  // after the port, or the whole line
    };
    const Case cases[] = {
        {"no STARTTLS", SmtpTls::None, "server", SmtpPeer::kPassword,
         " biedt geen versleutelde verbinding (STARTTLS) aan; zonder versleuteling wordt niets verstuurd"},
        {"untrusted", SmtpTls::StartTls, "untrusted-server", SmtpPeer::kPassword,
         "Het certificaat van 127.0.0.1 is geweigerd: het is niet uitgegeven door een vertrouwde instantie"},
        {"wrong name", SmtpTls::Implicit, "wrong-name-server", SmtpPeer::kPassword,
         "Het certificaat van 127.0.0.1 is geweigerd: het is uitgegeven voor een andere naam"},
        {"login refused", SmtpTls::StartTls, "server", "fout-wachtwoord",
         "De mailserver weigert Gebruiker of Wachtwoord: 535 5.7.8 Authentication credentials invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpPeer server(folder.File(std::string("smtp-") + c.name), c.tls, c.certificate);
        server.UseInSettings();
        Settings.mailPassword = c.password;
        const int mail = Queue("jansen@winkel.nl");
        MailSendSettings settings = MailSendSettingsOf(Settings);
        // The flag is set by hand for the Implicit case because the test server does not listen on
        // the implicit TLS port.
        settings.server.implicitTls = c.tls == SmtpTls::Implicit;
        Connection db;
        ASSERT_TRUE(db.Connect(settings.database));
        // In every case the mail stays "wacht" and nothing reaches the server; only the stored
        // reason differs.
        SendWaitingMails(db, settings);
        EXPECT_EQ(State(mail), "wacht");
        const std::string why =
            c.tls == SmtpTls::None ? "De mailserver 127.0.0.1:" + std::to_string(server.Port()) + c.why : c.why;
        EXPECT_EQ(Column(mail, "antwoord"), why);
        EXPECT_TRUE(server.Received().empty());
        // The rows are cleared so that the next case's Queue starts from an empty outbox.
        Exec("delete from uitgaandemail");
    }
    // After all cases, neither log may contain any password that was used, either plain or in
    // base64, the form SMTP AUTH carries it in.
    for (const std::string& file : {DayLogPath(), folder.File("log.txt")}) {
        const std::string text = FileExists(file) ? ReadFileBytes(file) : "";
        for (const std::string& secret :
             {std::string(SmtpPeer::kPassword), Base64Encode(SmtpPeer::kPassword), std::string("fout-wachtwoord")})
            EXPECT_EQ(text.find(secret), std::string::npos) << file;
    }
}

// The program killed while it sends: a mail whose data went out is "onbekend" at the next
// start, one that had not got that far waits again; its message file stays either way.
TEST_F(MailOutboxTest, AKillWhileSendingLeavesTheMailUnknownOrWaitingAndNeverLosesIt) {
    struct Case {
        const char* mode;          // where the server stops answering
        const char* whileKilled;   // the state at the kill
        const char* afterRestart;  // the state after the next start's recovery
    };
    // stall holds the server after the data, so the mail is killed in state "data"; hang holds it
    // earlier, so the mail is killed in "bezig".
    for (const Case& c : {Case{"stall", "data", "onbekend"}, Case{"hang", "bezig", "wacht"}}) {
        SCOPED_TRACE(c.mode);
        Exec("delete from uitgaandemail");
        peer.Rules({{"*", c.mode}});
        const int mail = Queue("jansen@winkel.nl");
        const MailSendSettings settings = MailSendSettingsOf(Settings);
        // The sender runs in a forked child so that SIGKILL can stop it in the middle of sending.
        // The child opens its own connection and leaves through _exit, which skips the parent's
        // destructors and gtest teardown.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Connection db;
            if (db.Connect(settings.database)) SendWaitingMails(db, settings);
            ::_exit(0);
        }
        // Polls for up to 200 × 50 ms = 10 s until the expected state shows, then gives 300 ms
        // more before the kill.
        for (int waited = 0; waited < 200 && State(mail) != c.whileKilled; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        EXPECT_EQ(State(mail), c.whileKilled);

        Connection db;
        ASSERT_TRUE(db.Connect(settings.database));
        // Stands in for the next start: "data" becomes "onbekend", "bezig" returns to "wacht", and
        // the message file in bestel/uitgaand stays in both cases.
        RecoverInterruptedMails(db, Settings.ExeFolder);
        EXPECT_EQ(State(mail), c.afterRestart);
        EXPECT_TRUE(FileExists(folder.File("bestel/uitgaand/" + Column(mail, "bestand"))));
    }
    // Only the stall case ends "onbekend", so one line across both cases carries this reason.
    EXPECT_EQ(LogLinesWith("onbekend: " + kSubject + " (het programma stopte terwijl de e-mail verstuurd werd)"), 1u);
}

TEST_F(MailOutboxTest, TheBackgroundSenderSendsAtOnceWhenQueuedAndAWaitingMailAgainOnItsRound) {
    // Installed with a 200 ms round, the sender starts a round as soon as Queue adds a mail.
    MailSender sender(std::chrono::milliseconds(200));
    InstallMailSender(&sender);
    peer.Rules({{"*", "tempfail"}});
    const int mail = Queue("jansen@winkel.nl");
    sender.WaitUntilIdle();
    EXPECT_EQ(State(mail), "wacht");
    // A generation above zero shows that the queueing made the sender run at least one round.
    EXPECT_GT(sender.Generation(), 0u);

    peer.Rules({});
    // After the rules are cleared, one of the timed rounds sends the waiting mail; the loop allows
    // up to 10 s.
    for (int waited = 0; waited < 200 && State(mail) != "verstuurd"; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    InstallMailSender(nullptr);
    EXPECT_EQ(State(mail), "verstuurd");
    EXPECT_EQ(peer.Received().size(), 1u);
}

TEST_F(MailOutboxTest, OnTheTlsPortTheMailGoesEncryptedFromTheFirstByte) {
    SmtpPeer implicit(folder.File("smtp-tls"), SmtpTls::Implicit);
    implicit.UseInSettings();
    // MailServerOf derives implicitTls from the port: the test server's port gives false, and
    // kImplicitTlsPort gives true.
    EXPECT_FALSE(MailServerOf(Settings).implicitTls) << "only port 465 speaks TLS from the start";
    EXPECT_TRUE(MailServerAt("smtp.zivo.nl", kImplicitTlsPort, "", "").implicitTls);
    const int mail = Queue("jansen@winkel.nl");
    MailSendSettings settings = MailSendSettingsOf(Settings);
    settings.server.implicitTls = true;  // the test server cannot listen on 465
    Connection db;
    ASSERT_TRUE(db.Connect(settings.database));
    SendWaitingMails(db, settings);
    EXPECT_EQ(State(mail), "verstuurd");
    EXPECT_EQ(implicit.Received().size(), 1u);
}
