/*
 * Tests the test-email action and the saving of mail settings. `TestMail` runs against local SMTP
 * peers: one normal peer, one without encryption, and one whose certificate is refused. Every
 * outcome must be reported as exactly one inform line, and the same line must be written to the
 * day log. Saving must write the mail section with the password in base64 and leave other settings
 * untouched.
 */
#include "base/Base64.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "settings/MailSettings.h"
#include "support/SmtpPeer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {
class MailSettingsTest : public StoreTest {
protected:
    // Builds mail values for the peer's user and a fixed sender. Only the server, port and
    // password vary between cases.
    MailValues Values(const std::string& server, int port, const std::string& password = SmtpPeer::kPassword) {
        return {server, port, SmtpPeer::kUser, password, "bus07@zivo-groothandel.nl", false};
    }
    SmtpPeer peer{folder.File("smtp")};
    SmtpPeer plain{folder.File("smtp-plain"), SmtpTls::None};
    SmtpPeer untrusted{folder.File("smtp-untrusted"), SmtpTls::StartTls, "untrusted-server"};
};
}  // namespace

TEST_F(MailSettingsTest, TestEmailSaysInOneLineWhatHappenedSendsNothingAndShowsNoPassword) {
    // A peer that is started and then stopped leaves a port where nothing listens, which is used
    // for the refused-connection case.
    SmtpPeer gone(folder.File("smtp-gone"));
    const int closed = gone.Port();
    gone.Stop();
    const std::string at = "127.0.0.1:";
    struct Case {
        MailValues typed;
        std::string line;
    };
    const Case cases[] = {
        {Values("", peer.Port()), "Vul eerst Server in"},
        {Values("smtp.zivo/../x", peer.Port()), "\"smtp.zivo/../x\" is geen naam van een mailserver"},
        {Values("127.0.0.1", 0), "Poort 0 bestaat niet: meestal is het 465 of 587"},
        {Values("smtp.zivo-mail.invalid", 587),
         "De mailserver smtp.zivo-mail.invalid is niet gevonden: die naam is onbekend"},
        {Values("127.0.0.1", closed),
         "Geen verbinding met " + at + std::to_string(closed) + ": de verbinding wordt geweigerd"},
        {Values("127.0.0.1", plain.Port()),
         "De mailserver " + at + std::to_string(plain.Port()) +
             " biedt geen versleutelde verbinding (STARTTLS) aan; zonder versleuteling wordt niets verstuurd"},
        {Values("127.0.0.1", untrusted.Port()),
         "Het certificaat van 127.0.0.1 is geweigerd: het is niet uitgegeven door een vertrouwde instantie"},
        {Values("127.0.0.1", peer.Port(), "fout-wachtwoord"),
         "De mailserver weigert Gebruiker of Wachtwoord: 535 5.7.8 Authentication credentials invalid"},
        {Values("127.0.0.1", peer.Port()), "Mailserver in orde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        person.events.clear();
        TestMail(c.typed);
        EXPECT_EQ(person.events, std::vector<std::string>{"inform: " + c.line});
        // The first 15 characters of the day log line are skipped before the rest is compared with
        // the message.
        EXPECT_EQ(DayLogLines().back().substr(15), "Test e-mail: " + c.line);
    }
    // Not even the passing case sends a mail; the test only checks the connection and the login.
    EXPECT_TRUE(peer.Received().empty());
    const std::string log = ReadFileBytes(DayLogPath());
    // Neither the right password nor the wrong one may appear in the day log.
    EXPECT_EQ(log.find(SmtpPeer::kPassword), std::string::npos);
    EXPECT_EQ(log.find("fout-wachtwoord"), std::string::npos);
}

TEST_F(MailSettingsTest, OkWritesSectionMailWithTheBase64PasswordAndKeepsEveryOtherValue) {
    TSettings stored = Settings;
    stored.filtoken = "geheim-token";
    SaveSettings(stored);
    LoadSettings();
    // The non-ASCII bytes and the trailing '=' check that the password goes through base64
    // unchanged.
    ASSERT_TRUE(SaveMailSettings({"smtp.zivo.nl", 465, "bus07", "Wacht w\xe9\xf6rd=", "bus07@zivo.nl", true}));
    const std::string file = ReadFileBytes(SettingsFilePath());
    // Each line must end in CRLF, so the search includes "\r\n".
    for (const std::string& line : {std::string("[Mail]"), std::string("Server=smtp.zivo.nl"), std::string("Poort=465"),
                                    std::string("Gebruiker=bus07"), "Wachtwoord=" + Base64Encode("Wacht w\xe9\xf6rd="),
                                    std::string("Afzender=bus07@zivo.nl"), std::string("PakbonMailen=1")})
        EXPECT_NE(file.find(line + "\r\n"), std::string::npos) << line;
    EXPECT_EQ(file.find("Wacht w"), std::string::npos) << "the password is not stored as typed";
    EXPECT_EQ(Settings.mailPassword, "Wacht w\xe9\xf6rd=");
    EXPECT_EQ(Settings.mailPort, 465);
    EXPECT_TRUE(Settings.mailSignedDeliveryNote);
    // A setting outside the mail section survives the save.
    EXPECT_EQ(Settings.filtoken, "geheim-token");

    // A sender without the address form is refused, and the earlier saved sender stays in
    // `Settings`.
    EXPECT_FALSE(SaveMailSettings({"smtp.zivo.nl", 465, "bus07", "x", "bus07 at zivo", false}));
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: De afzender \"bus07 at zivo\" is geen e-mailadres: het "
                                                      "moet de vorm naam@domein.nl hebben."});
    EXPECT_EQ(Settings.mailSender, "bus07@zivo.nl");
}
