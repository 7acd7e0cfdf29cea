#include "tools/doorpanel/SipAccount.h"

bool addSipAccount(LinphoneCore *core, const std::string &identity, const std::string &proxy,
                   const std::string &password, const std::string &caFile)
{
    LinphoneAddress *address = linphone_core_create_address(core, identity.c_str());
    if (!address)
        return false;
    if (!caFile.empty()) {
        linphone_core_verify_server_certificates(core, TRUE);
        linphone_core_verify_server_cn(core, TRUE);
        linphone_core_set_root_ca(core, caFile.c_str());
    }
    LinphoneAuthInfo *auth = linphone_auth_info_new(linphone_address_get_username(address), nullptr, password.c_str(),
                                                    nullptr, nullptr, nullptr);
    linphone_core_add_auth_info(core, auth);
    linphone_auth_info_unref(auth);

    LinphoneProxyConfig *account = linphone_core_create_proxy_config(core);
    linphone_proxy_config_set_identity_address(account, address);
    linphone_proxy_config_set_server_addr(account, proxy.c_str());
    linphone_proxy_config_enable_register(account, TRUE);
    linphone_core_add_proxy_config(core, account);
    linphone_core_set_default_proxy_config(core, account);
    linphone_proxy_config_unref(account);
    linphone_address_unref(address);
    return true;
}
