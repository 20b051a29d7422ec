// cte/config/cte_configuracoes.h — the configuration of the CT-e component: the shared
// fiscal-document configuration with a CT-e general section (the model issued and the layout
// version) and a CT-e section of files and folders (what to save, where CT-e, voiding and
// event files go, the municipality file). Everything is stored in the INI section "CTe".
#pragma once
#include <memory>
#include <string>

#include "cte/codes/qzte_conversao_cte.h"
#include "dfe/dfe_configuracoes.h"

namespace orvo::cte {

class TGeralConfCTe : public dfe::TGeralConf {
 public:
  explicit TGeralConfCTe(dfe::TConfiguracoes* AConfiguracoes);

  void Assign(const dfe::TGeralConf& DeGeralConf) override;
  void GravarIni(rtl::TMemIniFile& AIni) const override;
  void LerIni(const rtl::TMemIniFile& AIni) override;

  TModeloCTe ModeloDF() const { return FModeloDF; }
  // Also sets ModeloDFCodigo (57, 64 or 67).
  void SetModeloDF(TModeloCTe AValue);
  int ModeloDFCodigo() const { return FModeloDFCodigo; }
  TVersaoCTe VersaoDF() const { return FVersaoDF; }
  void SetVersaoDF(TVersaoCTe AValue) { FVersaoDF = AValue; }

 private:
  TModeloCTe FModeloDF = TModeloCTe::moCTe;
  int FModeloDFCodigo = 57;
  TVersaoCTe FVersaoDF = TVersaoCTe::ve400;
};

class TArquivosConfCTe : public dfe::TArquivosConf {
 public:
  explicit TArquivosConfCTe(dfe::TConfiguracoes* AConfiguracoes);

  void Assign(const dfe::TArquivosConf& DeArquivosConf) override;
  void GravarIni(rtl::TMemIniFile& AIni) const override;
  void LerIni(const rtl::TMemIniFile& AIni) override;

  // The folder of CT-e files. Modelo 57 is "CTe", 64 "GTVe", 67 "CTeOS", 0 the owning
  // component's model root ("CTe" without an owner); any other number has no name.
  std::string GetPathCTe(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "",
                         int Modelo = 0);
  // The folder of number-voiding files ("Inu").
  std::string GetPathInu(rtl::TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");
  // The folder of event files ("Evento"; with AdicionarLiteral followed by the event's name),
  // made when missing.
  std::string GetPathEvento(dfe::TOrvoTipoEvento tipoEvento, const std::string& CNPJ = "",
                            const std::string& IE = "", rtl::TDateTime Data = 0);

  bool EmissaoPathCTe = false;
  bool SalvarEvento = false;
  bool SalvarApenasCTeProcessados = false;
  bool NormatizarMunicipios = false;
  std::string PathCTe;
  std::string PathInu;
  std::string PathEvento;
  std::string PathArquivoMunicipios;
};

class TConfiguracoesCTe : public dfe::TConfiguracoes {
 public:
  // Section "CTe", built-in service addresses "OrvoCTeServicos".
  explicit TConfiguracoesCTe(foundation::TOrvoComponent* AOwner = nullptr);

  TGeralConfCTe& Geral() const;
  TArquivosConfCTe& Arquivos() const;

 protected:
  std::unique_ptr<dfe::TGeralConf> CriarGeralConf() override;
  std::unique_ptr<dfe::TArquivosConf> CriarArquivosConf() override;
};

}  // namespace orvo::cte
