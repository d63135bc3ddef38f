#pragma once

#include <QString>

namespace cardrel {

// Hands a link to the desktop, as the shell's "open" verb would. Failures are not reported:
// a link that cannot be opened simply opens nothing.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void open(const QString &target) = 0;

    // The program-wide instance; tests install a recording fake with setInstance().
    static LinkOpener &instance();
    static void setInstance(LinkOpener *opener);
};

// The desktop's registered handler through QDesktopServices. A bare "www." text gets "http://"
// in front, as the Windows shell would treat it.
class DesktopLinkOpener final : public LinkOpener {
public:
    void open(const QString &target) override;
};

} // namespace cardrel
