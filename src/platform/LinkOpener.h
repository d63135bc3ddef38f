#pragma once

#include "platform/ReplaceableService.h"

#include <QString>

namespace cardrel {

class DesktopLinkOpener;

// Hands a link to the desktop's default handler for it (a browser, a mail program). Failures are not reported:
// a link that cannot be opened simply opens nothing.
// The program-wide instance is a DesktopLinkOpener; tests install a recording fake with setInstance().
class LinkOpener : public ReplaceableService<LinkOpener, DesktopLinkOpener> {
public:
    virtual ~LinkOpener() = default;
    virtual void open(const QString &target) = 0;
};

// The desktop's registered handler through QDesktopServices. A bare "www." text gets "http://"
// in front, so that an address written without its scheme opens in the web browser.
class DesktopLinkOpener final : public LinkOpener {
public:
    void open(const QString &target) override;
};

} // namespace cardrel
