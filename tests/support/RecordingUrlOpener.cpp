#include "RecordingUrlOpener.h"

RecordingUrlOpener::RecordingUrlOpener() : m_previous(&urlOpener())
{
    setUrlOpener(this);
}

RecordingUrlOpener::~RecordingUrlOpener()
{
    setUrlOpener(m_previous);
}

bool RecordingUrlOpener::openUrl(const QUrl& url)
{
    opened.append(url);
    return true;
}
