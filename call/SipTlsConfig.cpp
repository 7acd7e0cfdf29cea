/*
 * Fills one mbedTLS client configuration in the constructor and hands out its address as an
 * untyped pointer, which keeps mbedTLS types out of the header.
 */
#include "call/SipTlsConfig.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/ssl.h>
#include <mbedtls/version.h>

// The configuration keeps a pointer to the generator and the generator one to the entropy source,
// so all three stay together at a fixed heap address.
struct SipTlsConfig::Contexts
{
    mbedtls_ssl_config config;
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context random;
};

SipTlsConfig::SipTlsConfig()
    : m_contexts(std::make_unique<Contexts>())
{
    mbedtls_ssl_config_init(&m_contexts->config);
    mbedtls_entropy_init(&m_contexts->entropy);
    mbedtls_ctr_drbg_init(&m_contexts->random);
    // Comes before the settings below, since the defaults would overwrite the minimum version and
    // the verify mode.
    mbedtls_ssl_config_defaults(&m_contexts->config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                MBEDTLS_SSL_PRESET_DEFAULT);
#if MBEDTLS_VERSION_MAJOR >= 3
    mbedtls_ssl_conf_min_tls_version(&m_contexts->config, MBEDTLS_SSL_VERSION_TLS1_2);
#else
    // TLS 1.2 is numbered 3.3 in the protocol.
    mbedtls_ssl_conf_min_version(&m_contexts->config, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_3);
#endif
    mbedtls_ssl_conf_authmode(&m_contexts->config, MBEDTLS_SSL_VERIFY_REQUIRED);
    if (mbedtls_ctr_drbg_seed(&m_contexts->random, mbedtls_entropy_func, &m_contexts->entropy, nullptr, 0) == 0)
        mbedtls_ssl_conf_rng(&m_contexts->config, mbedtls_ctr_drbg_random, &m_contexts->random);
}

SipTlsConfig::~SipTlsConfig()
{
    // Users go before what they point to: configuration, generator, entropy.
    mbedtls_ssl_config_free(&m_contexts->config);
    mbedtls_ctr_drbg_free(&m_contexts->random);
    mbedtls_entropy_free(&m_contexts->entropy);
}

void *SipTlsConfig::libraryConfig()
{
    return &m_contexts->config;
}
