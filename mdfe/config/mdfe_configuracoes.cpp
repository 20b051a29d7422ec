// mdfe/config/mdfe_configuracoes.cpp
#include "mdfe/config/mdfe_configuracoes.h"

#include "dfe/qzd_conversao.h"
#include "foundation/util_filesio.h"

namespace orvo::mdfe {

namespace {

constexpr const char* kSecaoMDFe = "MDFe";
constexpr const char* kModeloMDFe = "MDFe";

}  // namespace

// ---- TGeralConfMDFe ---------------------------------------------------------------------

TGeralConfMDFe::TGeralConfMDFe(dfe::TConfiguracoes* AConfiguracoes) : dfe::TGeralConf(AConfiguracoes) {}

void TGeralConfMDFe::Assign(const dfe::TGeralConf& DeGeralConf) {
  dfe::TGeralConf::Assign(DeGeralConf);
  if (const auto* de = dynamic_cast<const TGeralConfMDFe*>(&DeGeralConf)) SetVersaoDF(de->VersaoDF());
}

void TGeralConfMDFe::GravarIni(rtl::TMemIniFile& AIni) const {
  dfe::TGeralConf::GravarIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  AIni.WriteInteger(s, "VersaoDF", static_cast<int32_t>(FVersaoDF));
}

void TGeralConfMDFe::LerIni(const rtl::TMemIniFile& AIni) {
  dfe::TGeralConf::LerIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  // A number outside the two layouts (a hand-edited file) is refused naming the key.
  SetVersaoDF(static_cast<TVersaoMDFe>(dfe::LerOrdinalDaConfiguracao(AIni, s, "VersaoDF", 2, static_cast<int32_t>(FVersaoDF))));
}

// ---- TArquivosConfMDFe ------------------------------------------------------------------

TArquivosConfMDFe::TArquivosConfMDFe(dfe::TConfiguracoes* AConfiguracoes) : dfe::TArquivosConf(AConfiguracoes) {}

void TArquivosConfMDFe::Assign(const dfe::TArquivosConf& DeArquivosConf) {
  dfe::TArquivosConf::Assign(DeArquivosConf);
  const auto* de = dynamic_cast<const TArquivosConfMDFe*>(&DeArquivosConf);
  if (!de) return;
  EmissaoPathMDFe = de->EmissaoPathMDFe;
  SalvarEvento = de->SalvarEvento;
  SalvarApenasMDFeProcessados = de->SalvarApenasMDFeProcessados;
  NormatizarMunicipios = de->NormatizarMunicipios;
  PathMDFe = de->PathMDFe;
  PathEvento = de->PathEvento;
  PathArquivoMunicipios = de->PathArquivoMunicipios;
}

void TArquivosConfMDFe::GravarIni(rtl::TMemIniFile& AIni) const {
  dfe::TArquivosConf::GravarIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  AIni.WriteBool(s, "SalvarEvento", SalvarEvento);
  AIni.WriteBool(s, "SalvarApenasMDFeProcessados", SalvarApenasMDFeProcessados);
  AIni.WriteBool(s, "EmissaoPathMDFe", EmissaoPathMDFe);
  AIni.WriteBool(s, "NormatizarMunicipios", NormatizarMunicipios);
  AIni.WriteString(s, "PathMDFe", PathMDFe);
  AIni.WriteString(s, "PathEvento", PathEvento);
  AIni.WriteString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

void TArquivosConfMDFe::LerIni(const rtl::TMemIniFile& AIni) {
  dfe::TArquivosConf::LerIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  SalvarEvento = dfe::LerLogicoDaConfiguracao(AIni, s, "SalvarEvento", SalvarEvento);
  SalvarApenasMDFeProcessados = dfe::LerLogicoDaConfiguracao(AIni, s, "SalvarApenasMDFeProcessados", SalvarApenasMDFeProcessados);
  EmissaoPathMDFe = dfe::LerLogicoDaConfiguracao(AIni, s, "EmissaoPathMDFe", EmissaoPathMDFe);
  NormatizarMunicipios = dfe::LerLogicoDaConfiguracao(AIni, s, "NormatizarMunicipios", NormatizarMunicipios);
  PathMDFe = AIni.ReadString(s, "PathMDFe", PathMDFe);
  PathEvento = AIni.ReadString(s, "PathEvento", PathEvento);
  PathArquivoMunicipios = AIni.ReadString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

std::string TArquivosConfMDFe::GetPathMDFe(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  return GetPath(PathMDFe, "MDFe", CNPJ, IE, Data, kModeloMDFe);
}

std::string TArquivosConfMDFe::GetPathEvento(dfe::TOrvoTipoEvento tipoEvento, const std::string& CNPJ,
                                             const std::string& IE, rtl::TDateTime Data) {
  return PastaDoEvento(GetPath(PathEvento, "Evento", CNPJ, IE, Data, kModeloMDFe), tipoEvento);
}

// ---- TConfiguracoesMDFe -----------------------------------------------------------------

TConfiguracoesMDFe::TConfiguracoesMDFe(foundation::TOrvoComponent* AOwner)
    : dfe::TConfiguracoes(AOwner, kSecaoMDFe) {
  WebServices().ResourceName = "OrvoMDFeServicos";
}

TGeralConfMDFe& TConfiguracoesMDFe::Geral() const {
  return static_cast<TGeralConfMDFe&>(dfe::TConfiguracoes::Geral());
}

TArquivosConfMDFe& TConfiguracoesMDFe::Arquivos() const {
  return static_cast<TArquivosConfMDFe&>(dfe::TConfiguracoes::Arquivos());
}

std::unique_ptr<dfe::TGeralConf> TConfiguracoesMDFe::CriarGeralConf() { return std::make_unique<TGeralConfMDFe>(this); }

std::unique_ptr<dfe::TArquivosConf> TConfiguracoesMDFe::CriarArquivosConf() {
  return std::make_unique<TArquivosConfMDFe>(this);
}

}  // namespace orvo::mdfe
