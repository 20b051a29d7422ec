// monitor/core/componente_nfse_adiado.h — an NFS-e component of the main window made the first
// time it is needed instead of at the start: most shops issue no NFS-e, and a monitor that never
// does never makes either component.
//
// Until then the window's interface keeps, in order, every setting a settings read or the console
// gives it, and the component is handed the same calls, in the same order, the moment it is
// made: it then holds what it would have held had it been made at the start. What the component
// alone can check makes it at once, so its error comes at the same moment as ever: a security
// library other than the ones this build serves, the municipality, and every question asked of
// it (whether a DANFSe printer is linked, whether the provider is served).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "monitor/core/componente_adiado.h"
#include "monitor/core/componentes_monitor.h"

namespace orvo::monitor {

// TInterface: the window's interface of the component; TAdaptador: the adapter that implements it
// over the component itself, or the interface again when the adapter is made where the program
// cannot see its type (the family's library).
template <class TInterface, class TAdaptador>
class TComponenteNFSeAdiado : public TInterface {
 public:
  using TCriar = std::function<std::unique_ptr<TAdaptador>()>;
  using TPasso = std::function<void(TAdaptador&)>;

  explicit TComponenteNFSeAdiado(TCriar criar) : FCriar(std::move(criar)) {}

  // The adapter, made now when it was not yet: the steps asked for at its making run first (in
  // the order asked), then every setting kept, in the order given.
  TAdaptador& Adaptador() const {
    if (!FAdaptador) {
      std::unique_ptr<TAdaptador> novo = FCriar();
      for (const TPasso& passo : FAoCriar) passo(*novo);
      for (const TPasso& chamada : FChamadas) chamada(*novo);
      FAdaptador = std::move(novo);
      FAoCriar.clear();
      FChamadas.clear();
    }
    return *FAdaptador;
  }
  bool Criado() const { return FAdaptador != nullptr; }
  // A step of the component's making (linking its printer): run when it is made, or now when it
  // already is.
  void AoCriar(TPasso passo) {
    if (FAdaptador)
      passo(*FAdaptador);
    else
      FAoCriar.push_back(std::move(passo));
  }

  void Construir() override { Adaptador(); }

  void SetCertificados(const TCertificadoNFSe& certificado) override {
    Dar([certificado](TAdaptador& a) { a.SetCertificados(certificado); });
  }
  void SetSSLLib(orvo::dfe::TSSLLib valor) override {
    DarBiblioteca(valor, [](TAdaptador& a, orvo::dfe::TSSLLib v) { a.SetSSLLib(v); });
  }
  void SetSSLCryptLib(orvo::dfe::TSSLCryptLib valor) override {
    DarBiblioteca(valor, [](TAdaptador& a, orvo::dfe::TSSLCryptLib v) { a.SetSSLCryptLib(v); });
  }
  void SetSSLHttpLib(orvo::dfe::TSSLHttpLib valor) override {
    DarBiblioteca(valor, [](TAdaptador& a, orvo::dfe::TSSLHttpLib v) { a.SetSSLHttpLib(v); });
  }
  void SetSSLXmlSignLib(orvo::dfe::TSSLXmlSignLib valor) override {
    DarBiblioteca(valor, [](TAdaptador& a, orvo::dfe::TSSLXmlSignLib v) { a.SetSSLXmlSignLib(v); });
  }
  void SetAmbiente(orvo::dfe::TOrvoTipoAmbiente ambiente) override {
    Dar([ambiente](TAdaptador& a) { a.SetAmbiente(ambiente); });
  }
  void SetTempoLimite(int32_t milissegundos) override {
    Dar([milissegundos](TAdaptador& a) { a.SetTempoLimite(milissegundos); });
  }
  void SetPastas(const TPastasNFSe& pastas) override { Adaptador().SetPastas(pastas); }
  void SetCodigoMunicipio(int32_t codigo) override { Adaptador().SetCodigoMunicipio(codigo); }
  void SetPathPDFDANFSe(const std::string& pasta) override { Adaptador().SetPathPDFDANFSe(pasta); }
  bool TemDANFSe() const override { return Adaptador().TemDANFSe(); }
  void ConfigurarDANFSe(const TAjustesDANFSe& ajustes) override { Adaptador().ConfigurarDANFSe(ajustes); }

 protected:
  // A setting that cannot fail: kept until the component is made, given to it at once after.
  // A monitor whose settings are read again and again without ever issuing makes the component
  // once the kept settings reach a few hundred, rather than keep them all for its whole run.
  void Dar(TPasso chamada) {
    if (FAdaptador) {
      chamada(*FAdaptador);
      return;
    }
    FChamadas.push_back(std::move(chamada));
    if (FChamadas.size() >= kMaximoGuardado) Adaptador();
  }

 private:
  static constexpr size_t kMaximoGuardado = 512;

  template <class TValor, class TDefinir>
  void DarBiblioteca(TValor valor, TDefinir definir) {
    if (BibliotecaSemRecusa(valor))
      Dar([valor, definir](TAdaptador& a) { definir(a, valor); });
    else
      definir(Adaptador(), valor);
  }

  TCriar FCriar;
  mutable std::unique_ptr<TAdaptador> FAdaptador;
  mutable std::vector<TPasso> FAoCriar;
  mutable std::vector<TPasso> FChamadas;
};

// The window's interfaces over its two NFS-e components, each made at its first use by the
// function given (the family's library, loaded then, or the family linked in).
class TComponenteNFSeXAdiado : public TComponenteNFSeAdiado<IComponenteNFSeX, IComponenteNFSeX> {
 public:
  using TComponenteNFSeAdiado::TComponenteNFSeAdiado;
  void DescarregarCertificado() override {
    Dar([](IComponenteNFSeX& a) { a.DescarregarCertificado(); });
  }
  void SetEmitenteWS(const TCredenciaisNFSe& credenciais) override {
    Dar([credenciais](IComponenteNFSeX& a) { a.SetEmitenteWS(credenciais); });
  }
  void SetCNPJPrefeitura(const std::string& cnpj) override {
    Dar([cnpj](IComponenteNFSeX& a) { a.SetCNPJPrefeitura(cnpj); });
  }
  void SetLayoutProvedor() override {
    Dar([](IComponenteNFSeX& a) { a.SetLayoutProvedor(); });
  }
  std::string ProvedorIndisponivel() const override { return Adaptador().ProvedorIndisponivel(); }
};

class TComponenteNFSeAntigoAdiado : public TComponenteNFSeAdiado<IComponenteNFSeAntigo, IComponenteNFSeAntigo> {
 public:
  using TComponenteNFSeAdiado::TComponenteNFSeAdiado;
  void SetConfigMunicipio() override { Adaptador().SetConfigMunicipio(); }
  void SetChaveAcesso(const std::string& chave) override {
    Dar([chave](IComponenteNFSeAntigo& a) { a.SetChaveAcesso(chave); });
  }
  void SetCNPJPrefeitura(const std::string& cnpj) override {
    Dar([cnpj](IComponenteNFSeAntigo& a) { a.SetCNPJPrefeitura(cnpj); });
  }
  void SetRetirarAcentos(bool retirar) override {
    Dar([retirar](IComponenteNFSeAntigo& a) { a.SetRetirarAcentos(retirar); });
  }
};

}  // namespace orvo::monitor
