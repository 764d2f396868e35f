// An opener of web and mail addresses for tests: it records what the program would open, and is the
// one in force while it lives.
#pragma once

#include "Platform.h"

#include <QList>
#include <QUrl>

class RecordingOpener : public UrlOpener
{
public:
    RecordingOpener() { setUrlOpener(this); }
    ~RecordingOpener() override { setUrlOpener(nullptr); }
    bool openUrl(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};
