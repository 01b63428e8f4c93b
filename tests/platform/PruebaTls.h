#pragma once
// Test helpers: certificates made with the openssl tool, and a small HTTPS server on 127.0.0.1 (port 0) that
// answers through a handler and records what it received.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Process.h"
#include "support/TempDir.h"

namespace ocelar::test {

// Runs "openssl args..."; raises std::runtime_error with the tool's output when it does not exit with 0.
inline void Openssl(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"openssl"};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessOptions options;
  options.captureOutput = true;
  const ProcessResult r = RunProcess(argv, options);
  if (r.spawnError != 0 || !r.exited || r.exitCode != 0) {
    std::string line;
    for (const std::string& a : argv) line += a + " ";
    throw std::runtime_error("openssl failed: " + line + "\n" + r.output);
  }
}

struct ParClave {
  std::filesystem::path cert;
  std::filesystem::path key;
};

// A self-signed CA with an EC key: folder/<nombre>.crt and .key.
inline ParClave CrearCa(const std::filesystem::path& folder, const std::string& nombre) {
  ParClave ca{folder / (nombre + ".crt"), folder / (nombre + ".key")};
  Openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
           ca.key.string(), "-out", ca.cert.string(), "-days", "2", "-subj", "/CN=" + nombre, "-addext",
           "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
  return ca;
}

// A certificate signed by ca for subject, with subjectAltName san when not empty; an RSA 2048 key when rsa
// (for DHE cipher suites), else EC P-256.
inline ParClave CrearCertificado(const std::filesystem::path& folder, const std::string& nombre,
                                 const ParClave& ca, const std::string& subject, const std::string& san,
                                 bool rsa = false) {
  ParClave par{folder / (nombre + ".crt"), folder / (nombre + ".key")};
  const std::filesystem::path csr = folder / (nombre + ".csr");
  const std::filesystem::path ext = folder / (nombre + ".ext");
  std::vector<std::string> req{"req", "-new", "-newkey"};
  if (rsa) {
    req.insert(req.end(), {"rsa:2048"});
  } else {
    req.insert(req.end(), {"ec", "-pkeyopt", "ec_paramgen_curve:P-256"});
  }
  req.insert(req.end(), {"-nodes", "-keyout", par.key.string(), "-out", csr.string(), "-subj", subject});
  Openssl(req);
  WriteFile(ext,
            "basicConstraints=CA:FALSE\n" + (san.empty() ? std::string() : "subjectAltName=" + san + "\n"));
  Openssl({"x509", "-req", "-in", csr.string(), "-CA", ca.cert.string(), "-CAkey", ca.key.string(),
           "-CAcreateserial", "-days", "2", "-extfile", ext.string(), "-out", par.cert.string()});
  return par;
}

struct Recibido {
  std::string path;
  std::string soapAction;
  std::string contentType;
  std::string body;
  int remotePort = 0;
};

class ServidorTls {
 public:
  using Manejador = std::function<void(const httplib::Request&, httplib::Response&)>;
  using AjusteTls = std::function<void(SSL_CTX&)>;

  ServidorTls(const ParClave& identidad, Manejador manejador, const AjusteTls& ajuste = {})
      : servidor_([identidad, ajuste](SSL_CTX& ctx) {
          if (SSL_CTX_use_certificate_chain_file(&ctx, identidad.cert.c_str()) != 1) return false;
          if (SSL_CTX_use_PrivateKey_file(&ctx, identidad.key.c_str(), SSL_FILETYPE_PEM) != 1) return false;
          if (ajuste) ajuste(ctx);
          return true;
        }),
        manejador_(std::move(manejador)) {
    if (!servidor_.is_valid()) throw std::runtime_error("test TLS server: bad identity");
    servidor_.Post(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        recibidos_.push_back({req.path, req.get_header_value("SOAPAction"),
                              req.get_header_value("Content-Type"), req.body, req.remote_port});
      }
      manejador_(req, res);
    });
    puerto_ = servidor_.bind_to_any_port("127.0.0.1");
    if (puerto_ <= 0) throw std::runtime_error("test TLS server: cannot bind");
    hilo_ = std::thread([this] {
      servidor_.listen_after_bind();
      terminado_ = true;
    });
    // stop() before the accept loop has started would leave that loop running.
    while (!servidor_.is_running() && !terminado_) std::this_thread::yield();
  }

  ~ServidorTls() {
    Liberar();
    servidor_.stop();
    hilo_.join();
  }

  ServidorTls(const ServidorTls&) = delete;
  ServidorTls& operator=(const ServidorTls&) = delete;

  int Puerto() const { return puerto_; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(puerto_); }
  std::string Url(const std::string& path = "/") const { return "https://" + Host() + path; }

  std::vector<Recibido> Recibidos() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return recibidos_;
  }

  // For a handler that must not answer until the test lets it (or 30 s pass).
  void EsperarLiberacion() {
    std::unique_lock<std::mutex> lock(mutex_);
    liberado_cv_.wait_for(lock, std::chrono::seconds(30), [this] { return liberado_; });
  }
  void Liberar() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      liberado_ = true;
    }
    liberado_cv_.notify_all();
  }

 private:
  httplib::SSLServer servidor_;
  Manejador manejador_;
  mutable std::mutex mutex_;
  std::condition_variable liberado_cv_;
  bool liberado_ = false;
  std::vector<Recibido> recibidos_;
  int puerto_ = 0;
  std::atomic<bool> terminado_{false};
  std::thread hilo_;
};

// A SOAP 1.1 answer carrying body inside Body.
inline std::string SobreSoap(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope "
         "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>" +
         body + "</soapenv:Body></soapenv:Envelope>";
}

// A SOAP 1.1 fault with the code (its prefix ns1 bound to a namespace) and string.
inline std::string FaultSoap(const std::string& code, const std::string& texto,
                             const std::string& detalle = "") {
  return SobreSoap("<soapenv:Fault><faultcode xmlns:ns1=\"http://xml.apache.org/axis/\">" + code +
                   "</faultcode><faultstring>" + texto + "</faultstring>" +
                   (detalle.empty() ? std::string() : "<detail>" + detalle + "</detail>") +
                   "</soapenv:Fault>");
}

// 1024-bit Diffie-Hellman parameters: public values, too short for OpenSSL's security level 2.
inline constexpr const char* kDh1024 =
    "-----BEGIN DH PARAMETERS-----\n"
    "MIGHAoGBAM7xQsyF4AdKWGpQrMmk5//Y1+rscV7WovmmpVrMDzeRbAlNG+b4i/Zf\n"
    "7QK73BcCQoExPwKzpDLOpvGHgT1c9ZcvfWloGkpu0aYm8r1lmEh4YaW4PLx1Pb2t\n"
    "0xNaBJOVXgcaGJ1ZEZS4wDyYaC4Ye59qLh0oeNIyJZE27mc9hEz3AgEC\n"
    "-----END DH PARAMETERS-----\n";

// A server that offers only TLS 1.2 with a DHE suite and 1024-bit DH parameters.
inline void SoloDhCorto(SSL_CTX& ctx) {
  SSL_CTX_set_security_level(&ctx, 0);
  SSL_CTX_set_max_proto_version(&ctx, TLS1_2_VERSION);
  if (SSL_CTX_set_cipher_list(&ctx, "DHE-RSA-AES128-GCM-SHA256:@SECLEVEL=0") != 1)
    throw std::runtime_error("DHE suites: none in this library");
  BIO* bio = BIO_new_mem_buf(kDh1024, -1);
  EVP_PKEY* dh = PEM_read_bio_Parameters(bio, nullptr);
  BIO_free(bio);
  if (dh == nullptr || SSL_CTX_set0_tmp_dh_pkey(&ctx, dh) != 1) throw std::runtime_error("DH parameters");
}

// A server that offers TLS 1.2 with a DHE suite first and an ECDHE one after, preferring its own order, over
// OpenSSL's built-in DH group (a library without DHE leaves the ECDHE suite alone).
inline void DheYEcdhe(SSL_CTX& ctx) {
  SSL_CTX_set_max_proto_version(&ctx, TLS1_2_VERSION);
  SSL_CTX_set_options(&ctx, SSL_OP_CIPHER_SERVER_PREFERENCE);
  SSL_CTX_set_cipher_list(&ctx, "DHE-RSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256");
  SSL_CTX_set_dh_auto(&ctx, 1);
}

// What the TLS servers of a test saw: handshakes begun, and the key exchange (an OpenSSL NID) of the last one
// completed. Servers of one test share it; Contar installs it on a context.
struct RegistroTls {
  static std::atomic<int>& Handshakes() {
    static std::atomic<int> n{0};
    return n;
  }
  static std::atomic<int>& UltimoKx() {
    static std::atomic<int> kx{NID_undef};
    return kx;
  }
  static void Reiniciar() {
    Handshakes() = 0;
    UltimoKx() = NID_undef;
  }
  static void Contar(SSL_CTX& ctx) {
    SSL_CTX_set_info_callback(&ctx, [](const SSL* ssl, int donde, int) {
      if ((donde & SSL_CB_HANDSHAKE_START) != 0) ++Handshakes();
      if ((donde & SSL_CB_HANDSHAKE_DONE) != 0)
        UltimoKx() = SSL_CIPHER_get_kx_nid(SSL_get_current_cipher(ssl));
    });
  }
};

// A server on 127.0.0.1 that answers every ClientHello with a fatal handshake_failure alert, as a TLS 1.2
// server whose only suites are DHE answers a client that offers none: the peer for a test of such a server
// on a system whose own library cannot be one. Counts the connections it took.
class ServidorSinCifradoComun {
 public:
  ServidorSinCifradoComun() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof dir;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&dir), &largo) != 0)
      throw std::runtime_error("test alert server: cannot listen");
    puerto_ = ntohs(dir.sin_port);
    hilo_ = std::thread([this] {
      for (;;) {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        if (parar_) {
          ::close(c);
          return;
        }
        ++conexiones_;
        char hola[4096];
        if (::recv(c, hola, sizeof hola, 0) > 0) {
          // TLS 1.2 record: alert, fatal (2), handshake_failure (40).
          static constexpr unsigned char kAlerta[] = {0x15, 0x03, 0x03, 0x00, 0x02, 0x02, 0x28};
          (void)::send(c, kAlerta, sizeof kAlerta, MSG_NOSIGNAL);
        }
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
      }
    });
  }
  ~ServidorSinCifradoComun() {
    parar_ = true;
    // Wakes the accept with a connection of its own.
    const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    dir.sin_port = htons(static_cast<std::uint16_t>(puerto_));
    (void)::connect(c, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    hilo_.join();
    ::close(c);
    ::close(fd_);
  }
  ServidorSinCifradoComun(const ServidorSinCifradoComun&) = delete;
  ServidorSinCifradoComun& operator=(const ServidorSinCifradoComun&) = delete;

  int Puerto() const { return puerto_; }
  int Conexiones() const { return conexiones_; }

 private:
  int fd_ = -1;
  int puerto_ = 0;
  std::atomic<bool> parar_{false};
  std::atomic<int> conexiones_{0};
  std::thread hilo_;
};

}  // namespace ocelar::test
