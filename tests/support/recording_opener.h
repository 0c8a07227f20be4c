#pragma once

// The test double of the desktop opener: records every address handed to it, opens nothing.
//
//   kvtest::RecordingOpener opener;
//   platform::ScopedFileOpener use(opener);

#include <QStringList>
#include <QUrl>
#include <vector>

#include "platform/file_opener.h"

namespace kvtest {

class RecordingOpener : public platform::FileOpener {
public:
    bool open(const QUrl& url) override
    {
        opened.push_back(url);
        return answer;
    }
    // The addresses opened, as texts.
    QStringList openedTexts() const
    {
        QStringList texts;
        for (const QUrl& url : opened)
            texts << url.toString();
        return texts;
    }

    std::vector<QUrl> opened;
    bool answer = true; // what open() reports: false as when the desktop has no program for it
};

} // namespace kvtest
