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

    bool openUrl(const QUrl& url, const std::function<void()>& onFailure = {}) override;

    // What the desktop answers: it opens the address, refuses it at once, or takes it and reports a
    // moment later that nothing could open it (no browser).
    enum class Answer { Opens, Refuses, OpensNothing };
    Answer answer = Answer::Opens;
    QList<QUrl> opened; // every address handed over, in order

private:
    UrlOpener* m_previous;
};
