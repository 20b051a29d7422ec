// monitor/nfse/componente_nfse_comum.h — what both NFS-e components of the main window take the
// same way: the certificate (with the CA file of the services), the security libraries and the
// environment go into the fiscal-core settings every component shares.
#pragma once

#include "dfe/dfe_configuracoes.h"
#include "monitor/core/componentes_monitor.h"

namespace orvo::monitor {

// The folder and saving settings both components' file settings name alike.
template <class TArquivos>
void AplicarPastasNFSe(TArquivos& arquivos, const TPastasNFSe& pastas) {
  arquivos.SetPathSchemas(pastas.PathSchemas);
  arquivos.SetPathSalvar(pastas.PathSalvar);
  arquivos.AdicionarLiteral = pastas.AdicionarLiteral;
  arquivos.EmissaoPathNFSe = pastas.EmissaoPathNFSe;
  arquivos.SepararPorCNPJ = pastas.SepararPorCNPJ;
  arquivos.SetSepararPorMes(pastas.SepararPorMes);
  arquivos.SepararPorModelo = pastas.SepararPorModelo;
  arquivos.PathCan = pastas.PathCan;
  arquivos.PathGer = pastas.PathGer;
  arquivos.PathNFSe = pastas.PathNFSe;
}

template <class TInterface>
class TComponenteNFSeComum : public TInterface {
 public:
  void SetCertificados(const TCertificadoNFSe& certificado) override {
    orvo::dfe::TCertificadosConf& c = ConfiguracoesDFe().Certificados();
    c.SetArquivoPFX(certificado.ArquivoPFX);
    c.SetSenha(certificado.Senha);
    c.SetNumeroSerie(certificado.NumeroSerie);
    ConfiguracoesDFe().WebServices().SetArquivoCA(certificado.ArquivoCA);
  }
  void SetSSLLib(orvo::dfe::TSSLLib valor) override { ConfiguracoesDFe().Geral().SetSSLLib(valor); }
  void SetSSLCryptLib(orvo::dfe::TSSLCryptLib valor) override { ConfiguracoesDFe().Geral().SetSSLCryptLib(valor); }
  void SetSSLHttpLib(orvo::dfe::TSSLHttpLib valor) override { ConfiguracoesDFe().Geral().SetSSLHttpLib(valor); }
  void SetSSLXmlSignLib(orvo::dfe::TSSLXmlSignLib valor) override {
    ConfiguracoesDFe().Geral().SetSSLXmlSignLib(valor);
  }
  void SetAmbiente(orvo::dfe::TOrvoTipoAmbiente ambiente) override {
    ConfiguracoesDFe().WebServices().Ambiente = ambiente;
  }
  void SetTempoLimite(int32_t milissegundos) override { ConfiguracoesDFe().WebServices().SetTimeOut(milissegundos); }

 protected:
  // The fiscal-core settings of the component behind the adapter.
  virtual orvo::dfe::TConfiguracoes& ConfiguracoesDFe() = 0;
};

}  // namespace orvo::monitor
