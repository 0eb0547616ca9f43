/*
 * Tests how a finished visit, which is a customer and a finishing moment, becomes a delivery note.
 * LoadDeliveryNote gathers the visit's orders and lines into sections, DeliveryNoteDocument lays
 * the note out as a printable Document, and DeliveryNotePath names its file. LastFinishedVisit,
 * ShowLastVisitsDeliveryNote and FinishCustomerVisit are checked through person.events and through
 * the screen captured in SetUp. Rendered flattens sections into strings so a whole note compares
 * in one expectation.
 */
#include "backoffice/DeliveryNote.h"
#include "backoffice/DeliveryNoteScreen.h"
#include "backoffice/Management.h"
#include "context/Selection.h"
#include "support/VisitFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
const LocalTime kAt1430{2024, 3, 5, 14, 30, 0};  // the finishing moment of the visits below
const LocalTime kAt1100{2024, 3, 5, 11, 0, 0};
// This is the event the person fixture records when the Pakbon screen is shown, built from the
// enum's integer value.
const std::string kShown = "show: " + std::to_string(static_cast<int>(Screen::Pakbon));

// Every section as its lines ("3 x 4711 Pindakaas 350g [L1]") and its total.
std::vector<std::string> Rendered(const DeliveryNote& note) {
    std::vector<std::string> lines;
    for (const DeliverySection& section : note.sections) {
        lines.push_back(section.title + ":");
        for (const DeliveryLine& line : section.lines) {
            lines.push_back(std::to_string(line.quantity) + " x " + std::to_string(line.apn) + " " + line.description +
                            " [" + line.batchCodes + "]");
        }
        lines.push_back("totaal " + std::to_string(section.pieces));
    }
    return lines;
}
}  // namespace

class DeliveryNoteTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        // Copies the screen at the moment it is shown, so a test can inspect it after the call
        // returns.
        person.OnShow(Screen::Pakbon, [this] { shownNote = person.Shown<TDeliveryNoteScreen>(); });
    }
    // What the delivery-note screen was last shown on.
    TDeliveryNoteScreen shownNote;
    // Finished on 5 March at 14:30, one order of each kind; the backorder sent on.
    void AddFinishedVisit(int customer = 325) {
        AddOrder(10, customer, "aanvul", "2024-03-05 14:30:00", 1);
        AddOrder(11, customer, "backorder", "2024-03-05 14:30:00", 1);
        AddOrder(12, customer, "destroy", "2024-03-05 14:30:00", 1);
        AddOrder(13, customer, "restock", "2024-03-05 14:30:00", 1);
        AddLine(10, 1, 4711, 3, {"L2405"});
        AddLine(10, 2, 42, 2);
        AddLine(10, 3, 99, 0);
        AddLine(11, 1, 123456, 6);
        AddLine(12, 1, 42, 1, {"X1"});
        AddLine(13, 1, 4711, 4);
    }
};

TEST_F(DeliveryNoteTest, AVisitWithEveryKindShowsItsSectionsInTheNotesOrderWithoutLinesOfZero) {
    AddFinishedVisit();
    const DeliveryNote note = LoadDeliveryNote({325, kAt1430});

    // Sections follow the note's own order and not order numbers: restock (order 13) becomes
    // Retour 100 % and destroy (order 12) becomes Retour 50 %. A total sums its quantities, for
    // example 3 + 2 = 5 for Geleverd.
    EXPECT_EQ(Rendered(note),
              (std::vector<std::string>{"Geleverd:", "3 x 4711 Pindakaas 350g [L2405]", "2 x 42 Caf\xe9 cr\xe8me []",
                                        "totaal 5", "Retour 100 %:", "4 x 4711 Pindakaas 350g []", "totaal 4",
                                        "Retour 50 %:", "1 x 42 Caf\xe9 cr\xe8me [X1]", "totaal 1",
                                        "Nabestelling:", "6 x 123456 Grootverpakking []", "totaal 6"}));
    EXPECT_EQ(note.customerLines, (std::vector<std::string>{"Jansen", "Dorpsstraat 12", "Utrecht"}));
    EXPECT_EQ(note.orders, (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(FormatYmdHm(note.visit.moment), "20240305 14:30");
    EXPECT_EQ(note.persnr, 7);
    EXPECT_EQ(note.filiaalnummer, 12);
    // The file goes in the visit's date folder and is named after the customer and the lowest
    // order number of the visit, 10.
    EXPECT_EQ(DeliveryNotePath(note), folder.File("bestel/20240305/Pakbon325-10.pdf"));
}

TEST_F(DeliveryNoteTest, WhichOrdersAndLinesBelongToTheVisit) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> rendered;
        std::vector<int> orders;
    };
    const std::vector<Case> cases = {
        {"lines of quantity 0 only: the section is left out",
         [this] {
             AddOrder(20, 325, "destroy", "2024-03-05 11:00:00", 1);
             AddLine(20, 1, 42, 0);
             AddOrder(21, 325, "aanvul", "2024-03-05 11:00:00", 1);
             AddLine(21, 1, 4711, 1);
         },
         {"Geleverd:", "1 x 4711 Pindakaas 350g []", "totaal 1"},
         {20, 21}},
        {"two batch codes on one line: one line, both codes in code order",
         [this] {
             AddOrder(20, 325, "aanvul", "2024-03-05 11:00:00", 1);
             // Codes are sorted, so Z9 given before A1 still shows as "A1, Z9".
             AddLine(20, 1, 123456, 5, {"Z9", "A1"});
         },
         {"Geleverd:", "5 x 123456 Grootverpakking [A1, Z9]", "totaal 5"},
         {20}},
        {"a discarded backorder went nowhere; a sent one that is uploaded still counts",
         [this] {
             AddOrder(20, 325, "backorder", "2024-03-05 11:00:00", 1);
             AddLine(20, 1, 4711, 2);
             // Setting uploaddatum equal to datum leaves order 20 out of the visit, while order
             // 21, uploaded later that day, stays.
             Exec("update bestelling set uploaddatum=datum where bestelnummer=20");
             AddOrder(21, 325, "backorder", "2024-03-05 11:00:00", 1);
             AddLine(21, 1, 42, 3);
             Exec("update bestelling set uploaddatum='2024-03-05 18:00:00' where bestelnummer=21");
         },
         {"Nabestelling:", "3 x 42 Caf\xe9 cr\xe8me []", "totaal 3"},
         {21}},
        {"open orders, other days, other visits of the day and other customers are not the visit",
         [this] {
             // Only order 23 is finished, belongs to 325 and matches 11:00:00 to the second; order
             // 25, one second later, is another visit. Each line's quantity equals its order
             // number, so the line that survives shows which order it came from.
             AddOrder(20, 325, "aanvul", "2024-03-05 11:00:00", 0);
             AddOrder(21, 325, "aanvul", "2024-03-04 11:00:00", 1);
             AddOrder(22, 12, "aanvul", "2024-03-05 11:00:00", 1);
             AddOrder(23, 325, "restock", "2024-03-05 11:00:00", 1);
             AddOrder(24, 325, "aanvul", "2024-03-05 09:00:00", 1);
             AddOrder(25, 325, "aanvul", "2024-03-05 11:00:01", 1);
             for (int order : {20, 21, 22, 23, 24, 25}) AddLine(order, 1, 4711, order);
         },
         {"Retour 100 %:", "23 x 4711 Pindakaas 350g []", "totaal 23"},
         {23}},
        {"an article missing from the list has no description",
         [this] {
             AddOrder(20, 325, "aanvul", "2024-03-05 11:00:00", 1);
             // Article 777 is not in the article list, so its description is empty, which leaves
             // two spaces in the rendered line.
             AddLine(20, 1, 777, 1);
         },
         {"Geleverd:", "1 x 777  []", "totaal 1"},
         {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty order, line and batch-code tables.
        Exec("delete from bestelregels");
        Exec("delete from bestelserienrs");
        Exec("delete from bestelling");
        c.arrange();
        const DeliveryNote note = LoadDeliveryNote({325, kAt1100});
        EXPECT_EQ(Rendered(note), c.rendered);
        EXPECT_EQ(note.orders, c.orders);
    }
}

TEST_F(DeliveryNoteTest, AnUnknownCustomerKeepsItsNumberAndLines) {
    AddFinishedVisit(999);
    const DeliveryNote note = LoadDeliveryNote({999, kAt1430});
    // Customer 999 is not in the customer list, so the note has no address lines, yet all four
    // sections still load.
    EXPECT_TRUE(note.customerLines.empty());
    EXPECT_EQ(note.sections.size(), 4u);

    const Document document = DeliveryNoteDocument(note, "");
    // Without customer lines the header keeps the customer number and the blank line before the
    // date.
    EXPECT_EQ(document.headerLines,
              (std::vector<std::string>{"Klant 999", "", "Datum 05-03-2024 14:30", "Medewerker 7, filiaal 12"}));
    EXPECT_EQ(DeliveryNotePath(note), folder.File("bestel/20240305/Pakbon999-10.pdf"));
}

TEST_F(DeliveryNoteTest, TheDocumentCarriesCompanyShopSectionsTotalsSignerAndOrders) {
    AddFinishedVisit();
    // The postcode is joined to the city on one header line, as in "3511 AB Utrecht".
    Exec("update klantlijst set postcode='3511 AB' where klantnummer=325");
    Settings.companyName = "Groothandel Z\xe9ro";
    const Document document = DeliveryNoteDocument(LoadDeliveryNote({325, kAt1430}), "P. de Vries");

    EXPECT_EQ(document.title, "Pakbon");
    EXPECT_EQ(document.letterhead, std::vector<std::string>{"Groothandel Z\xe9ro"});
    EXPECT_EQ(document.headerLines,
              (std::vector<std::string>{"Klant 325", "Jansen", "Dorpsstraat 12", "3511 AB Utrecht", "",
                                        "Datum 05-03-2024 14:30", "Medewerker 7, filiaal 12"}));
    ASSERT_EQ(document.sections.size(), 4u);
    const DocumentSection& delivered = document.sections[0];
    EXPECT_EQ(delivered.title, "Geleverd");
    EXPECT_EQ(delivered.rows, (std::vector<std::vector<std::string>>{{"3", "4711", "Pindakaas 350g", "L2405"},
                                                                     {"2", "42", "Caf\xe9 cr\xe8me", ""}}));
    EXPECT_EQ(delivered.totals, std::vector<std::string>{"Totaal 5 stuks"});
    // Section 2 holds exactly one piece and so says "stuk", while larger totals say "stuks".
    EXPECT_EQ(document.sections[2].totals, std::vector<std::string>{"Totaal 1 stuk"});
    ASSERT_TRUE(document.signature);
    EXPECT_EQ(document.signature->nameLine, "Naam: P. de Vries");
    EXPECT_EQ(document.signature->unsignedText, "Niet getekend");
    EXPECT_EQ(document.footer, "Bestellingen 10, 11, 12, 13");
}

TEST_F(DeliveryNoteTest, TheVisitFinishedLastIsTheLatestFinishedOrdersCustomerAndMoment) {
    EXPECT_FALSE(LastFinishedVisit());
    AddOrder(1, 12, "aanvul", "2024-03-04 16:00:00", 1);
    AddOrder(2, 325, "aanvul", "2024-03-05 09:00:00", 1);
    // Order 3 is the latest order but is open, so order 2 decides. Given a customer, only that
    // customer's finished orders count, and customer 40 has none.
    AddOrder(3, 40, "aanvul", "2024-03-05 11:00:00", 0);

    const std::optional<Visit> last = LastFinishedVisit();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->customer, 325);
    EXPECT_EQ(FormatYmdHm(last->moment), "20240305 09:00");
    const std::optional<Visit> ofCustomer12 = LastFinishedVisit(12);
    ASSERT_TRUE(ofCustomer12);
    EXPECT_EQ(FormatYmdHm(ofCustomer12->moment), "20240304 16:00");
    EXPECT_FALSE(LastFinishedVisit(40));
}

TEST_F(DeliveryNoteTest, TheManagementScreensPakbonShowsTheLastVisitOrSaysThereIsNone) {
    ShowLastVisitsDeliveryNote();
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: Er is nog geen klant klaar gemeld."});

    person.events.clear();
    AddFinishedVisit();
    ShowLastVisitsDeliveryNote();
    // Showing the screen is the only event; it opens with an empty signer name and a title made of
    // the customer's number and name.
    EXPECT_EQ(person.events, std::vector<std::string>{kShown});
    EXPECT_EQ(shownNote.note.orders, (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(shownNote.signerName, "");
    EXPECT_EQ(shownNote.title, "ZIVO // Pakbon - 325, Jansen");
}

TEST_F(DeliveryNoteTest, PakbonNaKlaarShowsTheNoteAfterTheLastBoxOfAFinishingThatWentThrough) {
    struct Case {
        const char* name;
        bool option;
        std::vector<Answer> answers;
        bool shown;
    };
    // The note appears only with the option on and a finishing that goes through. Answering No
    // stops the finishing, and Cancel on the backorder question stops it too.
    const Case cases[] = {
        {"option off", false, {Answer::Yes, Answer::Yes}, false},
        {"option on", true, {Answer::Yes, Answer::Yes}, true},
        {"option on, not finished", true, {Answer::No}, false},
        {"option on, backorder cancelled", true, {Answer::Yes, Answer::Cancel}, false},
    };
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("delete from bestelling");
        Settings.deliveryNoteAfterFinish = c.option;
        SelectedCustomer = 325;
        // Each case takes new order numbers, because only bestelling is emptied and earlier cases'
        // lines stay in bestelregels.
        const int aanvul = number++, backorder = number++;
        AddOrder(aanvul, 325, "aanvul");
        AddOrder(backorder, 325, "backorder");
        AddLine(aanvul, 1, 4711, 2, {"L1"});
        AddLine(backorder, 1, 42, 1);
        person.events.clear();
        for (Answer answer : c.answers) person.Answers({answer});

        FinishCustomerVisit();

        // The note must be the last event, right after the closing message.
        const bool shown = !person.events.empty() && person.events.back() == kShown;
        EXPECT_EQ(shown, c.shown);
        if (c.shown) {
            EXPECT_EQ(person.events[person.events.size() - 2],
                      "inform: Klaar. Sluit af of selecteer een nieuwe klant.");
            EXPECT_EQ(shownNote.note.visit.customer, 325);
            EXPECT_EQ(shownNote.note.orders, (std::vector<int>{aanvul, backorder}));
        }
    }
}
