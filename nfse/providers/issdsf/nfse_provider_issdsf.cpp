// nfse/providers/issdsf/nfse_provider_issdsf.cpp — ISSDSF's settings, deduction types and the
// note's signed text.
#include "nfse/providers/issdsf/nfse_provider_issdsf.h"

#include "dfe/dfe_conversao.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_strings.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/issdsf/nfse_r_issdsf.h"
#include "nfse/providers/issdsf/nfse_w_issdsf.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {
namespace {

constexpr std::string_view kTipoDeducaoCodigosISSDSF[] = {"",
                                                          "Servicos",
                                                          "Mapa de Const. Civil",
                                                          "Despesas com Materiais",
                                                          "Despesas com Subempreitada",
                                                          "Despesas com Mercadorias",
                                                          "Servicos de Veiculacao e Divulgacao",
                                                          "Deducao de Valor",
                                                          "Deducao de Valor por Decisao Judicial",
                                                          "Deducao de Valor por Incentivo Fiscal"};
constexpr TTipoDeducao kTipoDeducaoValoresISSDSF[] = {
    TTipoDeducao::tdNenhum,       TTipoDeducao::tdServicos,     TTipoDeducao::tdConstrucaoCivil,
    TTipoDeducao::tdMateriais,    TTipoDeducao::tdSubEmpreitada, TTipoDeducao::tdMercadorias,
    TTipoDeducao::tdVeiculacao,   TTipoDeducao::tdDeducaoVal,   TTipoDeducao::tdDecisJudicial,
    TTipoDeducao::tdDeducaoIncentivoFiscal};

}  // namespace

void TOrvoNFSeProviderISSDSF::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "Id";
  g.QuebradeLinha = "<br >";
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderISSDSF::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_ISSDSF>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderISSDSF::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_ISSDSF>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderISSDSF::InstanciarWebservice(TMetodo) {
  NaoImplementado("Webservice");
}

std::string TOrvoNFSeProviderISSDSF::TipoDeducaoToStr(TTipoDeducao t) {
  return dfe::BuscarTextoPorEnumerado(t, kTipoDeducaoCodigosISSDSF, kTipoDeducaoValoresISSDSF);
}

TTipoDeducao TOrvoNFSeProviderISSDSF::StrToTipoDeducao(bool& ok, std::string_view s) {
  const TTipoDeducao t = dfe::BuscarEnumeradoPorTexto(ok, s, kTipoDeducaoCodigosISSDSF, kTipoDeducaoValoresISSDSF);
  return ok ? t : TTipoDeducao::tdNenhum;
}

std::string TOrvoNFSeProviderISSDSF::MontarTextoAssinadoRps(const TNFSe& ANFSe, const std::string& ATributacao,
                                                            const std::string& ATomador) {
  const TValores& v = ANFSe.Servico.Valores;
  std::string situacao;
  if (ANFSe.SituacaoNfse == TStatusNFSe::snNormal) situacao = "N";
  else if (ANFSe.SituacaoNfse == TStatusNFSe::snCancelado) situacao = "C";
  std::string retencao;
  if (v.IssRetido == TnfseSituacaoTributaria::stNormal) retencao = "N";
  else if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) retencao = "S";
  return foundation::PreencherComZeros(ANFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal, 11) +
         foundation::CompletarADireita(ANFSe.IdentificacaoRps.Serie, 5) +
         foundation::PreencherComZeros(ANFSe.IdentificacaoRps.Numero, 12) +
         rtl::FormatDateTime("yyyymmdd", ANFSe.DataEmissao) + foundation::CompletarADireita(ATributacao, 2) +
         situacao + retencao + ValorDoTextoRpsISSDSF(v.ValorServicos) + ValorDoTextoRpsISSDSF(v.ValorDeducoes) +
         foundation::PreencherComZeros(foundation::FiltrarDigitos(ANFSe.Servico.CodigoCnae), 10) + ATomador;
}

std::string TOrvoNFSeProviderISSDSF::TextoAssinadoRps(const TNFSe& ANFSe) {
  return MontarTextoAssinadoRps(
      ANFSe, TributacaoToStr(ANFSe.Servico.Tributacao),
      foundation::PreencherComZeros(foundation::FiltrarDigitos(ANFSe.Tomador.IdentificacaoTomador.CpfCnpj), 14));
}

void TOrvoNFSeProviderISSDSF::GerarAssinaturaRps(TNotaFiscal& ANota) {
  TNFSe& n = ANota.NFSe();
  n.Assinatura = Owner().SSL().CalcHash(rtl::Utf8ToCp1252(TextoAssinadoRps(n)), dfe::dgstSHA1, dfe::outBase64, true);
}

}  // namespace orvo::nfse
