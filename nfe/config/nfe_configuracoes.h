// nfe/config/nfe_configuracoes.h — the configuration of the NF-e component: the shared
// fiscal-document configuration with an NF-e general section (document model, layout
// version, NFC-e security code, QR-code version, writer switches) and an NF-e section of
// files and folders (what to save, where NF-e, voiding and event files go, the municipality
// file). Everything is stored in the INI section "NFe".
//
// The NFC-e security code (CSC) is a secret: in the INI it is scrambled with the key of the
// configuration's stored passwords and Base64-encoded behind the mark "crypt:"; a value
// without the mark, as older files hold it, is still read as the code itself.
#pragma once
#include <memory>
#include <string>

#include "dfe/dfe_configuracoes.h"
#include "nfe/codes/qzd_conversao_nfe.h"

namespace orvo::nfe {

class TGeralConfNFe : public dfe::TGeralConf {
 public:
  explicit TGeralConfNFe(dfe::TConfiguracoes* AConfiguracoes);

  void Assign(const dfe::TGeralConf& DeGeralConf) override;
  void GravarIni(rtl::TMemIniFile& AIni) const override;
  void LerIni(const rtl::TMemIniFile& AIni) override;

  TqzdModeloDF ModeloDF() const { return FModeloDF; }
  // Also sets ModeloDFCodigo (55 or 65).
  void SetModeloDF(TqzdModeloDF AValue);
  int ModeloDFCodigo() const { return FModeloDFCodigo; }
  TqzdVersaoDF VersaoDF() const { return FVersaoDF; }
  void SetVersaoDF(TqzdVersaoDF AValue) { FVersaoDF = AValue; }
  bool AtualizarXMLCancelado = false;
  const std::string& IdCSC() const { return FIdCSC; }
  // A changed text is stored as its integer value (0 when it is none) in six digits.
  void SetIdCSC(const std::string& AValue);
  const std::string& CSC() const { return FCSC; }
  // A changed text is stored without surrounding blanks and control characters.
  void SetCSC(const std::string& AValue);
  TqzdVersaoQrCode VersaoQRCode = TqzdVersaoQrCode::veqr200;
  bool CamposFatObrigatorios = true;
  TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
  TForcarGeracaoTag ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;

 private:
  TqzdModeloDF FModeloDF = TqzdModeloDF::moNFe;
  int FModeloDFCodigo = 55;
  TqzdVersaoDF FVersaoDF = TqzdVersaoDF::ve400;
  std::string FIdCSC;
  std::string FCSC;
};

class TArquivosConfNFe : public dfe::TArquivosConf {
 public:
  explicit TArquivosConfNFe(dfe::TConfiguracoes* AConfiguracoes);

  void Assign(const dfe::TArquivosConf& DeArquivosConf) override;
  void GravarIni(rtl::TMemIniFile& AIni) const override;
  void LerIni(const rtl::TMemIniFile& AIni) override;

  // The folder of NF-e files (made when missing). Modelo 55 is "NFe", 65 "NFCe", 0 the
  // owning component's model ("NFe" without an owner); any other number has no name.
  std::string GetPathNFe(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "",
                         int Modelo = 0);
  // The folder of event files ("Evento"; with AdicionarLiteral followed by the event's name).
  std::string GetPathEvento(dfe::TOrvoTipoEvento tipoEvento, const std::string& CNPJ = "",
                            const std::string& IE = "", rtl::TDateTime Data = 0);
  // The folder of number-voiding files ("Inu").
  std::string GetPathInu(const std::string& CNPJ = "", const std::string& IE = "", const std::string& ModeloDescr = "");

  bool EmissaoPathNFe = false;
  bool SalvarEvento = false;
  bool SalvarApenasNFeProcessadas = false;
  bool NormatizarMunicipios = false;
  std::string PathNFe;
  std::string PathInu;
  std::string PathEvento;
  std::string PathArquivoMunicipios;
};

class TConfiguracoesNFe : public dfe::TConfiguracoes {
 public:
  // Section "NFe", built-in service addresses "OrvoNFeServicos".
  explicit TConfiguracoesNFe(foundation::TOrvoComponent* AOwner = nullptr);

  TGeralConfNFe& Geral() const;
  TArquivosConfNFe& Arquivos() const;

 protected:
  std::unique_ptr<dfe::TGeralConf> CriarGeralConf() override;
  std::unique_ptr<dfe::TArquivosConf> CriarArquivosConf() override;
};

}  // namespace orvo::nfe
