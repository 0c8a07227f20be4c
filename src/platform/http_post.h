#pragma once

// One HTTP POST over libcurl, blocking until the answer came, a time limit passed or the caller
// cancelled it (it may run on a thread of its own). HTTPS
// addresses are verified (peer certificate and host name) against the system's certificates, or
// against the authorities of a given file instead; only
// http and https are followed, never a redirect. The body goes as given; the answer comes back as
// the bytes received, whatever the status, so that a caller can read a fault carried by a 500.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <chrono>

namespace platform {

struct HttpPostRequest {
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers; // name, value
    QByteArray body;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds transferTimeout{60000}; // the whole exchange, connection included
    // A PEM file of the certificate authorities trusted instead of the system's (a service whose
    // certificate a private authority signed); empty: the system's. Verification stays on either way.
    QString trustedCertificates;
    // Set from another thread to stop the exchange (the result then says "İşlem iptal edildi.").
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpPostResult {
    bool answered = false; // a status line came back (whatever the status)
    long status = 0;       // the HTTP status when answered
    QByteArray body;       // the answer's body as received
    QString error;         // why nothing (or no whole answer) came back (Turkish); empty when answered
    QString detail;        // the library's own words for it, for a log; empty when answered
    // The whole request went out before the transfer failed (a time limit while waiting for the
    // answer): the other side may have acted on it.
    bool requestSent = false;
    bool ok() const { return answered && status >= 200 && status < 300; }
};

HttpPostResult httpPost(const HttpPostRequest& request);

} // namespace platform
