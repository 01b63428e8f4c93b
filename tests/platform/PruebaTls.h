#pragma once
// Test helpers: certificates made with the openssl tool, and a small HTTPS server on 127.0.0.1 (port 0) that
// answers through a handler and records what it received.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>
#include <openssl/ssl.h>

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

}  // namespace ocelar::test
