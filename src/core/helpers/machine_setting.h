#pragma once

// The multi-user setting file "sistem.ini" in the data root: whether this machine holds the data
// ("LOCAL") or reaches it on another machine ("REMOTE"), and that machine's name and data path.
// Three sections with one key each:
//   [MakinaDurumu] MakinaDurumu1   [ServerAdi] ServerAdi1   [ServerYolu] ServerYolu1
// Only a multi-user build uses the file; the single-user build never touches it.

#include <QString>

namespace core {

inline constexpr const char* kMachineSettingFile = "sistem.ini";

struct MachineSetting {
    QString makinaDurumu = QStringLiteral("LOCAL"); // "LOCAL" or "REMOTE"
    QString serverAdi;                              // the machine that holds the data
    QString serverYolu;                             // the data path on that machine
};

// Writes the three values (the defaults: "LOCAL", no server name, no server path), keeping anything
// else the file holds. The file is written as UTF-8. False when it cannot be written.
bool makinadurumunuyaz(const QString& dataRoot, const MachineSetting& setting = MachineSetting());

// Reads the three values; a missing file or key reads as an empty value. Files written by older
// programs in Windows-1254 are read as well.
MachineSetting makinadurumunugetir(const QString& dataRoot);

} // namespace core
