/*
 * Puts itself in as the URL opener and logs each address before giving the chosen answer.
 */
#include "RecordingUrlOpener.h"

#include <QCoreApplication>

RecordingUrlOpener::RecordingUrlOpener() : m_previous(&urlOpener())
{
    setUrlOpener(this);
}

RecordingUrlOpener::~RecordingUrlOpener()
{
    setUrlOpener(m_previous);
}

bool RecordingUrlOpener::openUrl(const QUrl& url, const std::function<void()>& onFailure)
{
    opened.append(url);
    if (answer == Answer::Refuses) return false;
    // Queued, so the failure arrives after this call has returned true.
    if (answer == Answer::OpensNothing && onFailure)
        QMetaObject::invokeMethod(qApp, onFailure, Qt::QueuedConnection);
    return true;
}
