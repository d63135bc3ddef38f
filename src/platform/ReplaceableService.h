#pragma once

namespace cardrel {

// Base of a platform service interface: the program uses one instance of Real, the desktop's own,
// unless a test has installed a stand-in with setInstance(). Real derives from Service, so the
// services declare it in the same header, before anything can call instance().
template <typename Service, typename Real> class ReplaceableService {
public:
    static Service &instance();
    // nullptr goes back to the desktop's own service.
    static void setInstance(Service *service) { s_installed = service; }

private:
    static inline Service *s_installed = nullptr;
};

template <typename Service, typename Real> Service &ReplaceableService<Service, Real>::instance()
{
    static Real real;
    if (s_installed)
        return *s_installed;
    return real;
}

} // namespace cardrel
