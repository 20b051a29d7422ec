// nfe/config/nfe_configuracoes.cpp
#include "nfe/config/nfe_configuracoes.h"

#include "dfe/qzd_conversao.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

constexpr const char* kSecaoNFe = "NFe";
// An ordinal key read into an enumeration of `quantos` values; a number outside them (a
// hand-edited file) is refused naming the key.
template <class E, class Atribuir>
void LerOrdinal(const rtl::TMemIniFile& ini, const std::string& secao, const char* chave, int quantos, E atual,
                Atribuir&& atribuir) {
  atribuir(static_cast<E>(dfe::LerOrdinalDaConfiguracao(ini, secao, chave, quantos, static_cast<int32_t>(atual))));
}

template <class E>
void GravarOrdinal(rtl::TMemIniFile& ini, const std::string& secao, const char* chave, E valor) {
  ini.WriteInteger(secao, chave, static_cast<int32_t>(valor));
}

}  // namespace

// ---- TGeralConfNFe ---------------------------------------------------------------------

TGeralConfNFe::TGeralConfNFe(dfe::TConfiguracoes* AConfiguracoes) : dfe::TGeralConf(AConfiguracoes) {}

void TGeralConfNFe::SetModeloDF(TqzdModeloDF AValue) {
  FModeloDF = AValue;
  int32_t codigo = 0;
  rtl::TryStrToInt(ModeloDFNFeToText(AValue), codigo);
  FModeloDFCodigo = codigo;
}

void TGeralConfNFe::SetIdCSC(const std::string& AValue) {
  if (AValue == FIdCSC) return;
  int32_t numero = 0;
  if (!rtl::TryStrToInt(AValue, numero)) numero = 0;
  // Six digits at least; a longer number stays whole rather than turning into another id.
  FIdCSC = std::to_string(numero);
  if (FIdCSC.size() < 6) FIdCSC.insert(0, 6 - FIdCSC.size(), '0');
}

void TGeralConfNFe::SetCSC(const std::string& AValue) {
  if (AValue == FCSC) return;
  FCSC = rtl::Trim(AValue);
}

void TGeralConfNFe::Assign(const dfe::TGeralConf& DeGeralConf) {
  dfe::TGeralConf::Assign(DeGeralConf);
  const auto* de = dynamic_cast<const TGeralConfNFe*>(&DeGeralConf);
  if (!de) return;
  SetModeloDF(de->ModeloDF());
  SetVersaoDF(de->VersaoDF());
  AtualizarXMLCancelado = de->AtualizarXMLCancelado;
  SetIdCSC(de->IdCSC());
  SetCSC(de->CSC());
  VersaoQRCode = de->VersaoQRCode;
  CamposFatObrigatorios = de->CamposFatObrigatorios;
  ForcarGerarTagRejeicao938 = de->ForcarGerarTagRejeicao938;
  ForcarGerarTagRejeicao906 = de->ForcarGerarTagRejeicao906;
}

void TGeralConfNFe::GravarIni(rtl::TMemIniFile& AIni) const {
  dfe::TGeralConf::GravarIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  GravarOrdinal(AIni, s, "ModeloDF", FModeloDF);
  GravarOrdinal(AIni, s, "VersaoDF", FVersaoDF);
  AIni.WriteBool(s, "AtualizarXMLCancelado", AtualizarXMLCancelado);
  AIni.WriteString(s, "IdCSC", FIdCSC);
  AIni.WriteString(s, "CSC", foundation::EmbaralharSegredo(FCSC, FConfiguracoes->ChaveDaSenhaNoIni()));
  GravarOrdinal(AIni, s, "VersaoQRCode", VersaoQRCode);
  AIni.WriteBool(s, "CamposFatObrigatorios", CamposFatObrigatorios);
  GravarOrdinal(AIni, s, "TagNT2018005", ForcarGerarTagRejeicao938);
  GravarOrdinal(AIni, s, "ForcarGerarTagRejeicao906", ForcarGerarTagRejeicao906);
}

void TGeralConfNFe::LerIni(const rtl::TMemIniFile& AIni) {
  dfe::TGeralConf::LerIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  LerOrdinal(AIni, s, "ModeloDF", 2, FModeloDF, [this](TqzdModeloDF v) { SetModeloDF(v); });
  LerOrdinal(AIni, s, "VersaoDF", 4, FVersaoDF, [this](TqzdVersaoDF v) { SetVersaoDF(v); });
  AtualizarXMLCancelado = dfe::LerLogicoDaConfiguracao(AIni, s, "AtualizarXMLCancelado", AtualizarXMLCancelado);
  SetIdCSC(AIni.ReadString(s, "IdCSC", FIdCSC));
  if (AIni.ValueExists(s, "CSC"))
    SetCSC(foundation::DesembaralharSegredo(AIni.ReadString(s, "CSC", ""), FConfiguracoes->ChaveDaSenhaNoIni()));
  LerOrdinal(AIni, s, "VersaoQRCode", 4, VersaoQRCode, [this](TqzdVersaoQrCode v) { VersaoQRCode = v; });
  CamposFatObrigatorios = dfe::LerLogicoDaConfiguracao(AIni, s, "CamposFatObrigatorios", CamposFatObrigatorios);
  LerOrdinal(AIni, s, "TagNT2018005", 4, ForcarGerarTagRejeicao938,
             [this](TForcarGeracaoTag v) { ForcarGerarTagRejeicao938 = v; });
  LerOrdinal(AIni, s, "ForcarGerarTagRejeicao906", 4, ForcarGerarTagRejeicao906,
             [this](TForcarGeracaoTag v) { ForcarGerarTagRejeicao906 = v; });
}

// ---- TArquivosConfNFe ------------------------------------------------------------------

TArquivosConfNFe::TArquivosConfNFe(dfe::TConfiguracoes* AConfiguracoes) : dfe::TArquivosConf(AConfiguracoes) {}

void TArquivosConfNFe::Assign(const dfe::TArquivosConf& DeArquivosConf) {
  dfe::TArquivosConf::Assign(DeArquivosConf);
  const auto* de = dynamic_cast<const TArquivosConfNFe*>(&DeArquivosConf);
  if (!de) return;
  EmissaoPathNFe = de->EmissaoPathNFe;
  SalvarEvento = de->SalvarEvento;
  SalvarApenasNFeProcessadas = de->SalvarApenasNFeProcessadas;
  NormatizarMunicipios = de->NormatizarMunicipios;
  PathNFe = de->PathNFe;
  PathInu = de->PathInu;
  PathEvento = de->PathEvento;
  PathArquivoMunicipios = de->PathArquivoMunicipios;
}

void TArquivosConfNFe::GravarIni(rtl::TMemIniFile& AIni) const {
  dfe::TArquivosConf::GravarIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  AIni.WriteBool(s, "EmissaoPathNFe", EmissaoPathNFe);
  AIni.WriteBool(s, "SalvarEvento", SalvarEvento);
  AIni.WriteBool(s, "SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas);
  AIni.WriteBool(s, "NormatizarMunicipios", NormatizarMunicipios);
  AIni.WriteString(s, "PathNFe", PathNFe);
  AIni.WriteString(s, "PathInu", PathInu);
  AIni.WriteString(s, "PathEvento", PathEvento);
  AIni.WriteString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

void TArquivosConfNFe::LerIni(const rtl::TMemIniFile& AIni) {
  dfe::TArquivosConf::LerIni(AIni);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  EmissaoPathNFe = dfe::LerLogicoDaConfiguracao(AIni, s, "EmissaoPathNFe", EmissaoPathNFe);
  SalvarEvento = dfe::LerLogicoDaConfiguracao(AIni, s, "SalvarEvento", SalvarEvento);
  SalvarApenasNFeProcessadas = dfe::LerLogicoDaConfiguracao(AIni, s, "SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas);
  NormatizarMunicipios = dfe::LerLogicoDaConfiguracao(AIni, s, "NormatizarMunicipios", NormatizarMunicipios);
  PathNFe = AIni.ReadString(s, "PathNFe", PathNFe);
  PathInu = AIni.ReadString(s, "PathInu", PathInu);
  PathEvento = AIni.ReadString(s, "PathEvento", PathEvento);
  PathArquivoMunicipios = AIni.ReadString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

std::string TArquivosConfNFe::GetPathNFe(rtl::TDateTime Data, const std::string& CNPJ, const std::string& IE,
                                         int Modelo) {
  std::string nome;
  if (Modelo == 55) {
    nome = "NFe";
  } else if (Modelo == 65) {
    nome = "NFCe";
  } else if (Modelo == 0) {
    // The owning component names its model by the configured one.
    const auto* conf = dynamic_cast<const TConfiguracoesNFe*>(FConfiguracoes);
    nome = conf && conf->OwnerDFe() ? ModeloDFNFeToName(conf->Geral().ModeloDF()) : "NFe";
  }
  return GetPath(PathNFe, nome, CNPJ, IE, Data, nome);
}

std::string TArquivosConfNFe::GetPathEvento(dfe::TOrvoTipoEvento tipoEvento, const std::string& CNPJ,
                                            const std::string& IE, rtl::TDateTime Data) {
  return PastaDoEvento(GetPath(PathEvento, "Evento", CNPJ, IE, Data, ""), tipoEvento);
}

std::string TArquivosConfNFe::GetPathInu(const std::string& CNPJ, const std::string& IE,
                                         const std::string& ModeloDescr) {
  return GetPath(PathInu, "Inu", CNPJ, IE, 0, ModeloDescr);
}

// ---- TConfiguracoesNFe -----------------------------------------------------------------

TConfiguracoesNFe::TConfiguracoesNFe(foundation::TOrvoComponent* AOwner) : dfe::TConfiguracoes(AOwner, kSecaoNFe) {
  WebServices().ResourceName = "OrvoNFeServicos";
}

TGeralConfNFe& TConfiguracoesNFe::Geral() const { return static_cast<TGeralConfNFe&>(dfe::TConfiguracoes::Geral()); }

TArquivosConfNFe& TConfiguracoesNFe::Arquivos() const {
  return static_cast<TArquivosConfNFe&>(dfe::TConfiguracoes::Arquivos());
}

std::unique_ptr<dfe::TGeralConf> TConfiguracoesNFe::CriarGeralConf() { return std::make_unique<TGeralConfNFe>(this); }

std::unique_ptr<dfe::TArquivosConf> TConfiguracoesNFe::CriarArquivosConf() {
  return std::make_unique<TArquivosConfNFe>(this);
}

}  // namespace orvo::nfe
