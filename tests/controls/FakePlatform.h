/*
 * Test doubles for the link opener and clipboard. Constructing one installs it through
 * setInstance, and destroying it installs null, so code under test reaches the double only while
 * it lives.
 */
#pragma once

#include "Clipboard.h"
#include "LinkOpener.h"

#include <QStringList>

// Recording stand-ins for the desktop services, installed for as long as they live.
class RecordingLinkOpener final : public cardrel::LinkOpener {
public:
    RecordingLinkOpener() { setInstance(this); }
    ~RecordingLinkOpener() override { setInstance(nullptr); }
    void open(const QString &target) override { opened.append(target); }

    // Each target passed to open, in call order, with repeats kept.
    QStringList opened;
};

class RecordingClipboard final : public cardrel::Clipboard {
public:
    RecordingClipboard() { setInstance(this); }
    ~RecordingClipboard() override { setInstance(nullptr); }
    void setText(const QString &text) override { m_text = text; }
    QString text() const override { return m_text; }

private:
    QString m_text;
};
