#include "net/PrintService.h"

#include <cups/cups.h>
#include <memory>

namespace {
// No answer within this time: the service is taken as not reachable.
constexpr int kConnectTimeoutMs = 5000;

using Connection = std::unique_ptr<http_t, decltype(&httpClose)>;
using Message = std::unique_ptr<ipp_t, decltype(&ippDelete)>;

Connection Connect() {
    return Connection(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr),
        &httpClose);
}

std::string Text(ipp_t* message, const char* name, ipp_tag_t tag) {
    ipp_attribute_t* attribute = ippFindAttribute(message, name, tag);
    const char* text = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
    return text ? text : "";
}

// A PWG media name ("iso_a4_210x297mm", "custom_80x297mm_80x297mm") or an older one ("A4").
double MediaWidthMm(const std::string& media) {
    if (media.empty()) return 0;
    const pwg_media_t* size = pwgMediaForPWG(media.c_str());
    if (!size) size = pwgMediaForLegacy(media.c_str());
    if (!size) size = pwgMediaForPPD(media.c_str());
    return size ? size->width / 100.0 : 0;
}

void ReadAttribute(ipp_attribute_t* attribute, PrinterStatus& printer) {
    const std::string name = ippGetName(attribute);
    const char* text = ippGetString(attribute, 0, nullptr);
    if (name == "printer-name" && text) printer.name = text;
    if (name == "printer-state") printer.stopped = ippGetInteger(attribute, 0) == IPP_PSTATE_STOPPED;
    if (name == "printer-is-accepting-jobs") printer.accepting = ippGetBoolean(attribute, 0) != 0;
    if (name == "printer-state-message" && text) printer.message = text;
    if (name == "media-default" && text) printer.paperWidthMm = MediaWidthMm(text);
}

// A CUPS-Get-Printers answer holds one group of attributes per printer, separated by an
// attribute without a name.
std::vector<PrinterStatus> ReadPrinters(ipp_t* answer) {
    std::vector<PrinterStatus> printers;
    bool inGroup = false;
    for (ipp_attribute_t* attribute = ippFirstAttribute(answer); attribute; attribute = ippNextAttribute(answer)) {
        if (ippGetGroupTag(attribute) != IPP_TAG_PRINTER || !ippGetName(attribute)) {
            inGroup = false;
            continue;
        }
        if (!inGroup) printers.emplace_back();
        inGroup = true;
        ReadAttribute(attribute, printers.back());
    }
    std::erase_if(printers, [](const PrinterStatus& printer) { return printer.name.empty(); });
    return printers;
}

Message Ask(http_t* http, ipp_op_t operation, const std::vector<const char*>& attributes) {
    ipp_t* request = ippNewRequest(operation);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(attributes.size()), nullptr,
                  attributes.data());
    return Message(cupsDoRequest(http, request, "/"), &ippDelete);  // takes the request
}
}  // namespace

const PrinterStatus* PrintersOfService::Find(const std::string& name) const {
    for (const PrinterStatus& printer : printers)
        if (printer.name == name) return &printer;
    return nullptr;
}

PrintersOfService AskPrintService() {
    PrintersOfService service;
    const Connection http = Connect();
    if (!http) return service;
    const Message printers =
        Ask(http.get(), IPP_OP_CUPS_GET_PRINTERS,
            {"printer-name", "printer-state", "printer-state-message", "printer-is-accepting-jobs", "media-default"});
    if (!printers || cupsLastError() > IPP_STATUS_OK_CONFLICTING) return service;
    service.reachable = true;
    service.printers = ReadPrinters(printers.get());
    for (const PrinterStatus& printer : service.printers) service.names.push_back(printer.name);
    // No default set is an answer too (not-found), not a missing service.
    const Message fallback = Ask(http.get(), IPP_OP_CUPS_GET_DEFAULT, {"printer-name"});
    if (fallback) service.defaultName = Text(fallback.get(), "printer-name", IPP_TAG_NAME);
    return service;
}

PrintJobResult SubmitPdf(const std::string& printer, const std::string& jobName, std::string_view pdf) {
    const Connection http = Connect();
    if (!http) return {false, false, cupsLastErrorString()};
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     printer.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    const std::string resource = "/printers/" + printer;
    // cupsSendRequest takes no ownership of the request; the answer is read after the data.
    const Message owned(request, &ippDelete);
    // The length covers the request's attributes and the document after them.
    if (cupsSendRequest(http.get(), request, resource.c_str(), ippLength(request) + pdf.size()) !=
            HTTP_STATUS_CONTINUE ||
        cupsWriteRequestData(http.get(), pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE)
        return {false, true, cupsLastErrorString()};
    const Message answer(cupsGetResponse(http.get(), resource.c_str()), &ippDelete);
    if (!answer || cupsLastError() > IPP_STATUS_OK_CONFLICTING) return {false, true, cupsLastErrorString()};
    return {true, true, ""};
}
