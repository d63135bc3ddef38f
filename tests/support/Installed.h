#pragma once

namespace cardrel {

// Base of a test fake: installs the fake as the program-wide Service for as long as it lives, so a
// test never reaches the desktop's own. Not copyable, since only the original is installed.
template <typename Service> class Installed : public Service {
public:
    Installed() { Service::setInstance(this); }
    ~Installed() override { Service::setInstance(nullptr); }
    Installed(const Installed &) = delete;
    Installed &operator=(const Installed &) = delete;
};

} // namespace cardrel
