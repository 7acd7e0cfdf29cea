#pragma once

#include <memory>

// The TLS settings of one SIP engine's links (the registrar): TLS 1.2 or later,
// whatever the system allows. The library otherwise builds its own settings from
// its TLS library's defaults, which accept TLS 1.0 (measured: a TLS 1.0-only
// registrar got our REGISTER). Given to the core, which still checks the
// certificate against the root authority and the server's name as before.
// Outlives the core it is given to.
class SipTlsConfig
{
public:
    SipTlsConfig();
    ~SipTlsConfig();
    SipTlsConfig(const SipTlsConfig &) = delete;
    SipTlsConfig &operator=(const SipTlsConfig &) = delete;

    // For linphone_core_set_ssl_config. Without a random source (its seeding
    // failed) every handshake fails: better than a link on the library's defaults.
    void *libraryConfig();

private:
    struct Contexts;
    std::unique_ptr<Contexts> m_contexts;
};
