/*
 * Asks the local CUPS server what Qt's print support does not report: whether the last request
 * from this thread failed, and a printer's state message.
 */
#include "printqueue.h"

#include <cups/cups.h>

QString lastJobRefusal()
{
    // IPP status codes up to this one form the successful range, so any of them counts as no
    // refusal.
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    return QString::fromUtf8(cupsLastErrorString());
}

QString printerStateMessage(const QString &printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", printer.toUtf8().constData());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t *message = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT);
    const QString text = message ? QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed()
                                 : QString();
    ippDelete(response);
    return text;
}
