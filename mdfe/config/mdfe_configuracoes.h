// mdfe/config/mdfe_configuracoes.h — the configuration of the MDF-e component: the shared
// fiscal-document configuration with an MDF-e general section (the layout version) and an MDF-e
// section of files and folders (what to save, where MDF-e and event files go, the municipality
// file). Everything is stored in the INI section "MDFe"; the built-in service addresses are the
// list "OrvoMDFeServicos".
#pragma once
#include <memory>
#include <string>

#include "dfe/dfe_configuracoes.h"
#include "mdfe/model/mdfe_conversao.h"

namespace orvo::mdfe {

class TGeralConfMDFe : public dfe::TGeralConf {
 public:
  explicit TGeralConfMDFe(dfe::TConfiguracoes* AConfiguracoes);

  void Assign(const dfe::TGeralConf& DeGeralConf) override;
  // The base's keys, then "VersaoDF" as its ordinal (0 for 1.00, 1 for 3.00).
  void GravarIni(rtl::TMemIniFile& AIni) const override;
  void LerIni(const rtl::TMemIniFile& AIni) override;

  TVersaoMDFe VersaoDF() const { return FVersaoDF; }
  void SetVersaoDF(TVersaoMDFe AValue) { FVersaoDF = AValue; }

 private:
  TVersaoMDFe FVersaoDF = TVersaoMDFe::ve300;
};

class TArquivosConfMDFe : public dfe::TArquivosConf {
 public:
  explicit TArquivosConfMDFe(dfe::TConfiguracoes* AConfiguracoes);

  void Assign(const dfe::TArquivosConf& DeArquivosConf) override;
  void GravarIni(rtl::TMemIniFile& AIni) const override;
  void LerIni(const rtl::TMemIniFile& AIni) override;

  // The folder of MDF-e files by the configured separation; only named here: whoever writes
  // there makes it.
  std::string GetPathMDFe(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");
  // The folder of event files ("Evento"; with AdicionarLiteral followed by the event's name),
  // made when missing.
  std::string GetPathEvento(dfe::TOrvoTipoEvento tipoEvento, const std::string& CNPJ = "",
                            const std::string& IE = "", rtl::TDateTime Data = 0);

  bool EmissaoPathMDFe = false;              // folders dated by the emission date, not today
  bool SalvarEvento = false;                 // write event files
  bool SalvarApenasMDFeProcessados = false;  // write an MDF-e only once processed
  bool NormatizarMunicipios = false;         // the writer completes the issuer's municipality
  std::string PathMDFe;
  std::string PathEvento;
  std::string PathArquivoMunicipios;
};

class TConfiguracoesMDFe : public dfe::TConfiguracoes {
 public:
  // Section "MDFe", built-in service addresses "OrvoMDFeServicos".
  explicit TConfiguracoesMDFe(foundation::TOrvoComponent* AOwner = nullptr);

  TGeralConfMDFe& Geral() const;
  TArquivosConfMDFe& Arquivos() const;

 protected:
  std::unique_ptr<dfe::TGeralConf> CriarGeralConf() override;
  std::unique_ptr<dfe::TArquivosConf> CriarArquivosConf() override;
};

}  // namespace orvo::mdfe
