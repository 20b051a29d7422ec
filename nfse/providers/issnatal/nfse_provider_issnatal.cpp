// nfse/providers/issnatal/nfse_provider_issnatal.cpp — ISSNatal's settings, its RPS groups and its
// client table.
#include "nfse/providers/issnatal/nfse_provider_issnatal.h"

#include "foundation/util_strings.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/ginfes/nfse_w_ginfes.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteISSNatal() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "wsn:RecepcionarLoteRpsRequest", TLocalNameSpace::Envelope, "", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "wsn:ConsultarLoteRpsRequest", TLocalNameSpace::Envelope, "", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "wsn:ConsultarSituacaoLoteRpsRequest", TLocalNameSpace::Envelope, "",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "wsn:ConsultarNfsePorRpsRequest", TLocalNameSpace::Envelope, "", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "wsn:ConsultarNfseRequest", TLocalNameSpace::Envelope, "", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "wsn:CancelarNfseRequest", TLocalNameSpace::Envelope, "", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The Body's content and the escaped answer decoded, then freed of its own declaration (left in
// the middle of the reply, it would make a good answer unreadable).
constexpr TPassoLimpeza kLimpezaISSNatal[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

const TTabelaCliente kClienteISSNatal{OperacoesDoClienteISSNatal, "", kLimpezaISSNatal};

std::string DeclaracaoISSNatal(TOrvoNFSeX& AOwner) {
  const bool homologacao = AOwner.Configuracoes().WebServices().AmbienteCodigo() == 2;
  return std::string(" xmlns:wsn=\"") + (homologacao ? kISSNatalHomologacao : kISSNatalProducao) + "\"";
}

using TNode = TNFSeWClass::TNode;

// The NFS-e side IBS/CBS data as "resumo".
TNode GravarResumoIBSCBSNatal(TNFSeW_ABRASFv1& w) {
  const TIBSCBSNfse& ibscbs = w.NFSe->infNFSe.IBSCBS;
  const auto grupo = [&w](std::string_view nome, std::initializer_list<std::pair<const char*, double>> campos,
                          int16_t tamanho) {
    TNode g = w.NovoElemento(nome);
    for (const auto& [tag, valor] : campos) g->AppendChild(w.GerarCampo(tcDe2, "#1", tag, 1, tamanho, 1, valor));
    return g;
  };
  TNode no = w.NovoElemento("resumo");
  no->AppendChild(w.GerarCampo(tcInt, "#1", "cLocalidadeIncid", 7, 7, 1, ibscbs.cLocalidadeIncid));
  no->AppendChild(w.GerarCampo(tcStr, "#1", "xLocalidadeIncid", 1, 150, 1, ibscbs.xLocalidadeIncid));
  no->AppendChild(w.GerarCampo(tcDe2, "#1", "pRedutor", 1, 7, 1, ibscbs.pRedutor));
  const TvaloresIBSCBS& v = ibscbs.valores;
  TNode valores = w.NovoElemento("valores");
  valores->AppendChild(w.GerarCampo(tcDe2, "#1", "vBC", 1, 15, 1, v.vBC));
  valores->AppendChild(
      grupo("uf", {{"pIBSUF", v.uf.pIBSUF}, {"pRedAliqUF", v.uf.pRedAliqUF}, {"pAliqEfetUF", v.uf.pAliqEfetUF}}, 7));
  valores->AppendChild(grupo(
      "mun", {{"pIBSMun", v.mun.pIBSMun}, {"pRedAliqMun", v.mun.pRedAliqMun}, {"pAliqEfetMun", v.mun.pAliqEfetMun}}, 7));
  valores->AppendChild(
      grupo("fed", {{"pCBS", v.fed.pCBS}, {"pRedAliqCBS", v.fed.pRedAliqCBS}, {"pAliqEfetCBS", v.fed.pAliqEfetCBS}}, 7));
  no->AppendChild(std::move(valores));
  const TtotCIBS& t = ibscbs.totCIBS;
  TNode tot = w.NovoElemento("totCIBS");
  tot->AppendChild(w.GerarCampo(tcDe2, "#1", "vTotNF", 1, 15, 1, t.vTotNF));
  TNode gIBS = w.NovoElemento("gIBS");
  gIBS->AppendChild(w.GerarCampo(tcDe2, "#1", "vIBSTot", 1, 15, 1, t.gIBS.vIBSTot));
  gIBS->AppendChild(grupo("gIBSUFTot", {{"vDifUF", t.gIBS.gIBSUFTot.vDifUF}, {"vIBSUF", t.gIBS.gIBSUFTot.vIBSUF}}, 15));
  gIBS->AppendChild(
      grupo("gIBSMunTot", {{"vDifMun", t.gIBS.gIBSMunTot.vDifMun}, {"vIBSMun", t.gIBS.gIBSMunTot.vIBSMun}}, 15));
  tot->AppendChild(std::move(gIBS));
  tot->AppendChild(grupo("gCBS", {{"vDifCBS", t.gCBS.vDifCBS}, {"vCBS", t.gCBS.vCBS}}, 15));
  no->AppendChild(std::move(tot));
  return no;
}

// The layout's IBS/CBS group with its "resumo".
void AjustarEscritaISSNatal(TNFSeW_ABRASFv1& w) {
  w.NrOcorrBaseCalc = 1;
  w.DivAliq100 = true;
  // Only with a code: the city's schema refuses an empty CodigoNbs.
  w.CamposServico.Acrescentar({.Chave = "CodigoNbs", .Tag = "CodigoNbs", .Id = "#1", .Max = 9,
                               .Valor = [](TNFSeW_ABRASFv1& e) -> rtl::Variant {
                                 return foundation::FiltrarDigitos(e.NFSe->Servico.CodigoNBS);
                               },
                               .Descricao = "Código NBS"});
  w.CamposServico.Acrescentar({.Chave = "IBSCBS", .Escrever = [](TNFSeW_ABRASFv1& e, dfe::TOrvoXmlNode& no) {
                                 if (!TNFSeW_Ginfes::TemIBSCBS(*e.NFSe)) return;
                                 TNode grupo = e.GravarIBSCBS(e.NFSe->IBSCBS);
                                 grupo->AppendChild(GravarResumoIBSCBSNatal(e));
                                 no.AppendChild(std::move(grupo));
                               }});
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteISSNatal(TOrvoNFSeProviderABRASFv1& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      p, p.Owner(), AMetodo, "text/xml", kClienteISSNatal, DeclaracaoISSNatal(p.Owner()));
}

void ConfigurarISSNatal(TOrvoNFSeProviderABRASFv1& p) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2";
  ws.VersaoAtrib = "1";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

}  // namespace

const TOrvoNFSeProviderISSNatal::TLinha kLinhaISSNatal{
    .Configurar = &ConfigurarISSNatal,
    .AjustarEscrita = &AjustarEscritaISSNatal,
    .CriarCliente = &CriarClienteISSNatal,
};

}  // namespace orvo::nfse
