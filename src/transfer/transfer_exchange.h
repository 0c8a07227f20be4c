#pragma once

// The transfer screen's send and receive, without the screen: the folder or address of the mode,
// the file written or downloaded, the upload by FTP or the merge, and every message the user sees
// on the way (through ui::messages()). "BAŞARIYLA" is said only after the upload was stored, or
// the downloaded file merged; every failure says what failed and stops.
//
// Branch mode sends into the active company's ALPHA14 (a folder on the FTP server) and receives
// from its ALPHA15 (the partner folder's web address); shop mode uses sm_gon_yolu and sm_al_yolu of
// fns.xml. Both upload through the one FTP account of fns.xml. Sent and received files are
// "son_gon.xml" and "son_alinan.xml" in the program folder.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/remote_files.h"
#include "transfer/transfer_file.h"
#include "transfer/transfer_merge.h"

namespace core {
class TData;
}

namespace transfer {

enum class Mode { Branch, Shop };

// A stage the screen shows with its bars ("dosya oluşturuluyor..", ...).
enum class Stage { Writing, Written, Uploading, Uploaded, Downloading, Downloaded, Merging, Merged, Finished };

struct ExchangeEnvironment {
    core::TData* data = nullptr;
    QString programFolder;
    QString dataRoot;
    // Opens the settings form (after the administrator's password when the program asks for it).
    std::function<void()> openSettings;
    std::function<bool()> online = &platform::networkOnline;
    platform::TransferLimits limits;
    std::function<void(Stage)> stage;
    // The sales invoices of a shop file (none made when empty).
    ShopInvoiceMaker makeShopInvoices;
    // Told after each record checked and merged (done, of total); false cancels the merge, rolled
    // back whole.
    std::function<bool(int done, int total)> mergeStep;
    // Runs the received file's reading (files and memory only) and returns when it has ended;
    // false when the user stopped the receipt meanwhile (MergeOptions::runReading). Empty: read
    // on the caller's thread.
    std::function<bool(const ReadingWork& read)> mergeReading;
};

struct SendRequest {
    Mode mode = Mode::Branch;
    QDate from, to; // invalid: the date edit held no date
    Kinds kinds;
};

// The send: true when the file was written and stored on the server.
bool sendTransfer(const ExchangeEnvironment& env, const SendRequest& request);
// The receipt: true when the partner's file was downloaded and merged.
// A download above the settings' largest file (azami_dosya_mb, 100 MB by default) is stopped, and
// a larger son_alinan.xml is not read. A cancelled merge says so and changes nothing.
bool receiveTransfer(const ExchangeEnvironment& env, Mode mode, const Kinds& kinds);

// The folder and address of a mode as the settings hold them now (empty when unset).
QString sendFolder(const ExchangeEnvironment& env, Mode mode);
QString receiveAddress(const ExchangeEnvironment& env, Mode mode);

// The address of the partner's file: the folder's address + "/son_gon.xml" (one "/" between).
QString fileAddress(const QString& folderAddress, const QString& fileName);

} // namespace transfer

namespace transfer {

// The settings form's tests. The connection test logs in with the account; the folder test writes
// a small test file, stores it in the send folder and downloads it back from the receive address
// (both files stay where they were written), saying each outcome as the form does for the branch
// or the shop folders. True when everything worked.
bool testConnection(const ExchangeEnvironment& env, const platform::FtpAccount& account);
bool testFolders(const ExchangeEnvironment& env, const platform::FtpAccount& account, const QString& sendFolder,
                 const QString& receiveAddress, Mode mode, const QDateTime& now);

} // namespace transfer
