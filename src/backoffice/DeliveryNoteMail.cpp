/*
 * Builds the mail that carries a saved delivery note to the shop. ShopMailAddress reads the shop's
 * address from the customer list. DeliveryNoteMail puts the subject, a greeting and the PDF's
 * bytes together into one OutgoingMail.
 */
#include "backoffice/DeliveryNoteMail.h"

#include "base/TextFile.h"
#include "context/Settings.h"
#include "store/SalesDM.h"

#include <cstdio>

std::string ShopMailAddress(int customer) {
    // The lookup is by customer number, so a customer missing from the list gives no row and an
    // empty address.
    const RowData data = DMsales->DBsales.Query("select email from klantlijst where klantnummer=:klantnummer",
                                                {SqlValue::Int(customer)});
    if (data.RowCount() == 0) return "";
    const std::string address(data.Text(0, 0));
    // A column the customer list left at its default "0" holds nothing.
    return address == "0" ? "" : address;
}

OutgoingMail DeliveryNoteMail(const DeliveryNote& note, const std::string& pdfPath, const std::string& to) {
    const LocalTime& moment = note.visit.moment;
    char time[8];
    // Both numbers are padded to two digits, so 9 and 5 give "09:05". Those five characters and
    // the terminator fit in the eight bytes.
    std::snprintf(time, sizeof time, "%02d:%02d", moment.hour, moment.minute);
    const std::string shop =
        note.customerLines.empty() ? "klant " + std::to_string(note.visit.customer) : note.customerLines.front();
    OutgoingMail mail;
    mail.to = to;
    // Without a company name the subject is just "Pakbon " and the day, with no double space.
    mail.subject = "Pakbon " + (Settings.companyName.empty() ? "" : Settings.companyName + " ") + FormatDmy(moment);
    mail.text = "Beste " + shop + ",\n\nHierbij de getekende pakbon van ons bezoek op " + FormatDmy(moment) + " om " +
                time + ".\n\nMet vriendelijke groet,\n" + Settings.companyName + "\n";
    // The attachment name is the part after the last '/'. A path with no '/' makes rfind return
    // npos, and npos + 1 wraps to 0, so the whole path becomes the name. The file's bytes are read
    // now, when the mail is built.
    mail.attachment = {pdfPath.substr(pdfPath.rfind('/') + 1), "application/pdf", ReadFileBytes(pdfPath)};
    mail.document = pdfPath;
    return mail;
}
