// An address opener for tests: installed for its lifetime in place of the desktop, it records every
// address handed to it instead of opening it.
#pragma once

#include "Platform.h"

#include <QList>
#include <QUrl>

class RecordingUrlOpener : public UrlOpener
{
public:
    RecordingUrlOpener();
    ~RecordingUrlOpener() override; // puts the earlier opener back

    bool openUrl(const QUrl& url) override;

    QList<QUrl> opened; // in order

private:
    UrlOpener* m_previous;
};
