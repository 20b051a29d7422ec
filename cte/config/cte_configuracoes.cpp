#include "cte/config/cte_configuracoes.h"

#include "dfe/dfe.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/integer_text.h"

namespace orvo::cte {

namespace {

constexpr const char* kSecaoCTe = "CTe";

// An ordinal key read into an enumeration whose last value is `ultimo`; a number outside the
// enumeration (a hand-edited file) is refused naming the key.
template <class E>
bool LerOrdinal(const rtl::TMemIniFile& ini, const std::string& secao, const char* chave, E ultimo, E& valor) {
  valor = static_cast<E>(dfe::LerOrdinalDaConfiguracao(ini, secao, chave, static_cast<int>(ultimo) + 1,
                                                      static_cast<int32_t>(valor)));
  return true;
}

}  // namespace

// ---- TGeralConfCTe ---------------------------------------------------------------------

TGeralConfCTe::TGeralConfCTe(dfe::TConfiguracoes* AConfiguracoes) : dfe::TGeralConf(AConfiguracoes) {}

void TGeralConfCTe::SetModeloDF(TModeloCTe AValue) {
  FModeloDF = AValue;
  int32_t codigo = 0;
  rtl::TryStrToInt(ModeloCTeParaTexto(AValue), codigo);
  FModeloDFCodigo = codigo;
}

void TGeralConfCTe::Assign(const dfe::TGeralConf& DeGeralConf) {
  dfe::TGeralConf::Assign(DeGeralConf);
  const auto* de = dynamic_cast<const TGeralConfCTe*>(&DeGeralConf);
  if (!de) return;
  SetModeloDF(de->ModeloDF());
  SetVersaoDF(de->VersaoDF());
}

void TGeralConfCTe::GravarIni(rtl::TMemIniFile& AIni) const {
  dfe::TGeralConf::GravarIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  AIni.WriteInteger(s, "ModeloDF", static_cast<int32_t>(FModeloDF));
  AIni.WriteInteger(s, "VersaoDF", static_cast<int32_t>(FVersaoDF));
}

void TGeralConfCTe::LerIni(const rtl::TMemIniFile& AIni) {
  dfe::TGeralConf::LerIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  TModeloCTe modelo = FModeloDF;
  if (LerOrdinal(AIni, s, "ModeloDF", TModeloCTe::moCTeSimp, modelo)) SetModeloDF(modelo);
  LerOrdinal(AIni, s, "VersaoDF", TVersaoCTe::ve400, FVersaoDF);
}

// ---- TArquivosConfCTe ------------------------------------------------------------------

TArquivosConfCTe::TArquivosConfCTe(dfe::TConfiguracoes* AConfiguracoes) : dfe::TArquivosConf(AConfiguracoes) {}

void TArquivosConfCTe::Assign(const dfe::TArquivosConf& DeArquivosConf) {
  dfe::TArquivosConf::Assign(DeArquivosConf);
  const auto* de = dynamic_cast<const TArquivosConfCTe*>(&DeArquivosConf);
  if (!de) return;
  EmissaoPathCTe = de->EmissaoPathCTe;
  SalvarEvento = de->SalvarEvento;
  SalvarApenasCTeProcessados = de->SalvarApenasCTeProcessados;
  NormatizarMunicipios = de->NormatizarMunicipios;
  PathCTe = de->PathCTe;
  PathInu = de->PathInu;
  PathEvento = de->PathEvento;
  PathArquivoMunicipios = de->PathArquivoMunicipios;
}

void TArquivosConfCTe::GravarIni(rtl::TMemIniFile& AIni) const {
  dfe::TArquivosConf::GravarIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  AIni.WriteBool(s, "SalvarEvento", SalvarEvento);
  AIni.WriteBool(s, "SalvarApenasCTeProcessados", SalvarApenasCTeProcessados);
  AIni.WriteBool(s, "EmissaoPathCTe", EmissaoPathCTe);
  AIni.WriteBool(s, "NormatizarMunicipios", NormatizarMunicipios);
  AIni.WriteString(s, "PathCTe", PathCTe);
  AIni.WriteString(s, "PathInu", PathInu);
  AIni.WriteString(s, "PathEvento", PathEvento);
  AIni.WriteString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

void TArquivosConfCTe::LerIni(const rtl::TMemIniFile& AIni) {
  dfe::TArquivosConf::LerIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  SalvarEvento = dfe::LerLogicoDaConfiguracao(AIni, s, "SalvarEvento", SalvarEvento);
  SalvarApenasCTeProcessados = dfe::LerLogicoDaConfiguracao(AIni, s, "SalvarApenasCTeProcessados", SalvarApenasCTeProcessados);
  EmissaoPathCTe = dfe::LerLogicoDaConfiguracao(AIni, s, "EmissaoPathCTe", EmissaoPathCTe);
  NormatizarMunicipios = dfe::LerLogicoDaConfiguracao(AIni, s, "NormatizarMunicipios", NormatizarMunicipios);
  PathCTe = AIni.ReadString(s, "PathCTe", PathCTe);
  PathInu = AIni.ReadString(s, "PathInu", PathInu);
  PathEvento = AIni.ReadString(s, "PathEvento", PathEvento);
  PathArquivoMunicipios = AIni.ReadString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

std::string TArquivosConfCTe::GetPathCTe(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE,
                                         int Modelo) {
  std::string nome;
  switch (Modelo) {
    case 0: {
      // The owning component names its model by the configured one.
      dfe::TOrvoDFe* dono = FConfiguracoes->OwnerDFe();
      nome = dono ? dono->GetNomeModeloDFe() : "CTe";
      break;
    }
    case 57: nome = "CTe"; break;
    case 64: nome = "GTVe"; break;
    case 67: nome = "CTeOS"; break;
    default: break;
  }
  return GetPath(PathCTe, nome, CNPJ, IE, Data, nome);
}

std::string TArquivosConfCTe::GetPathInu(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  return GetPath(PathInu, "Inu", CNPJ, IE, Data, "");
}

std::string TArquivosConfCTe::GetPathEvento(dfe::TOrvoTipoEvento tipoEvento, const std::string& CNPJ,
                                            const std::string& IE, rtl::TDateTime Data) {
  return PastaDoEvento(GetPath(PathEvento, "Evento", CNPJ, IE, Data, ""), tipoEvento);
}

// ---- TConfiguracoesCTe -----------------------------------------------------------------

TConfiguracoesCTe::TConfiguracoesCTe(foundation::TOrvoComponent* AOwner) : dfe::TConfiguracoes(AOwner, kSecaoCTe) {
  WebServices().ResourceName = "OrvoCTeServicos";
}

TGeralConfCTe& TConfiguracoesCTe::Geral() const { return static_cast<TGeralConfCTe&>(dfe::TConfiguracoes::Geral()); }

TArquivosConfCTe& TConfiguracoesCTe::Arquivos() const {
  return static_cast<TArquivosConfCTe&>(dfe::TConfiguracoes::Arquivos());
}

std::unique_ptr<dfe::TGeralConf> TConfiguracoesCTe::CriarGeralConf() { return std::make_unique<TGeralConfCTe>(this); }

std::unique_ptr<dfe::TArquivosConf> TConfiguracoesCTe::CriarArquivosConf() {
  return std::make_unique<TArquivosConfCTe>(this);
}

}  // namespace orvo::cte
