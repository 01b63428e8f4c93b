#pragma once
// Whether this system's OpenSSL offers DHE key exchange, for the tests that need it. The in-process servers
// and clients share one library and one configuration (OPENSSL_CONF included), so what one end lacks the
// other lacks too.
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <string>

namespace ocelar::test {

// "" when the library can make DHE suites at all, whatever its configuration offers by default; else why not.
inline std::string SinDheEnBiblioteca() {
  SSL_CTX* ctx = SSL_CTX_new(TLS_method());
  if (ctx == nullptr) return "no TLS context could be made";
  const bool hay = SSL_CTX_set_cipher_list(ctx, "kDHE:@SECLEVEL=0") == 1;
  ERR_clear_error();
  SSL_CTX_free(ctx);
  return hay ? std::string()
             : "this system's OpenSSL library offers no DHE key exchange (\"openssl ciphers kDHE\": no "
               "cipher "
               "match)";
}

// "" when a context made as the system's configuration makes it offers a DHE suite; else why not.
inline std::string SinDheEnSistema() {
  if (std::string biblioteca = SinDheEnBiblioteca(); !biblioteca.empty()) return biblioteca;
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  if (ctx == nullptr) return "no TLS context could be made";
  bool hay = false;
  const STACK_OF(SSL_CIPHER)* lista = SSL_CTX_get_ciphers(ctx);
  for (int i = 0; lista != nullptr && i < sk_SSL_CIPHER_num(lista); ++i) {
    const int kx = SSL_CIPHER_get_kx_nid(sk_SSL_CIPHER_value(lista, i));
    hay = hay || kx == NID_kx_dhe;
  }
  SSL_CTX_free(ctx);
  return hay ? std::string() : "this system's OpenSSL configuration excludes DHE key exchange (CipherString)";
}

}  // namespace ocelar::test
