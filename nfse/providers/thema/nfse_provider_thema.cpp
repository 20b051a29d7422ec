// nfse/providers/thema/nfse_provider_thema.cpp — Thema's settings, writer and reader of its
// construction group, its batch for the synchronous, unit and test sends and their reply, its
// cancellation confirmation, its natures of operation and its client tables.
#include "nfse/providers/thema/nfse_provider_thema.h"

#include <iterator>
#include <utility>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_abrasf1_inputxml.h"

namespace orvo::nfse {

namespace {

using enum TOrvoTipoCampo;

// One operation: the element (also the action after "urn:"), declaring the service namespace,
// the message escaped in "xml", no header, the answer in "return".
TOperacaoCliente OperacaoThema(TMetodo AMetodo, std::string_view AElemento, std::string_view AResposta) {
  return {AMetodo, AElemento, TLocalNameSpace::Elemento, AElemento, "", "xml", TEmpacotamento::Escapado,
          {"return", AResposta}};
}

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteThema() {
  static const TOperacaoCliente linhas[] = {
    OperacaoThema(TMetodo::tmRecepcionar, "recepcionarLoteRps", "EnviarLoteRpsResposta"),
    OperacaoThema(TMetodo::tmRecepcionarSincrono, "recepcionarLoteRps", "EnviarLoteRpsResposta"),
    OperacaoThema(TMetodo::tmConsultarLote, "consultarLoteRps", "ConsultarLoteRpsResposta"),
    OperacaoThema(TMetodo::tmConsultarSituacao, "consultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResposta"),
    OperacaoThema(TMetodo::tmConsultarNFSePorRps, "consultarNfsePorRps", "ConsultarNfseRpsResposta"),
    OperacaoThema(TMetodo::tmConsultarNFSe, "consultarNfse", "ConsultarNfseResposta"),
    OperacaoThema(TMetodo::tmCancelarNFSe, "cancelarNfse", "CancelarNfseResposta"),
  };
  return linhas;
}

// The same operations with the two sends limited, made at the first call too.
std::span<const TOperacaoCliente> OperacoesDoClienteThemaLimitado() {
  static const std::vector<TOperacaoCliente> linhas = [] {
    std::vector<TOperacaoCliente> r(OperacoesDoClienteThema().begin(), OperacoesDoClienteThema().end());
    for (TOperacaoCliente& linha : r)
      if (linha.Metodo == TMetodo::tmRecepcionar || linha.Metodo == TMetodo::tmRecepcionarSincrono)
        linha = OperacaoThema(linha.Metodo, "recepcionarLoteRpsLimitado", "EnviarLoteRpsResposta");
    return r;
  }();
  return linhas;
}

// The Body's content, the answer escaped in "return" decoded, its declaration, the blanks between
// tags and the usual prefixes out.
constexpr TPassoLimpeza kLimpezaThema[] = {
    {TTipoPassoLimpeza::ConteudoBody},   {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},   {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparPrefixos},
};

const TTabelaCliente kClienteThema{OperacoesDoClienteThema, "urn:", kLimpezaThema};
const TTabelaCliente kClienteThemaLimitado{OperacoesDoClienteThemaLimitado, "urn:", kLimpezaThema};

// Thema's texts of the natures of operation 5.0 to 7.9.
const std::pair<TnfseNaturezaOperacao, const char*> kNaturezasThema[] = {
    {TnfseNaturezaOperacao::no50, "5.0 - Prestação de Serviços no Município"},
    {TnfseNaturezaOperacao::no51, "5.1 - Imposto Devido no municipio, com obrigação de retenção na fonte"},
    {TnfseNaturezaOperacao::no52, "5.2 - Imposto devido no municipio, sem obrigação de retenção na fonte"},
    {TnfseNaturezaOperacao::no53, "5.3 - Imposto recolhido pelo Regime Único de Arrecadação (Simples Nacional)"},
    {TnfseNaturezaOperacao::no54,
     "5.4 - Imposto devido ao municipio, com obrigação de retenção na fonte, tributado de acordo com o Regime "
     "único Arrec."},
    {TnfseNaturezaOperacao::no55, "5.5 - Isento"},
    {TnfseNaturezaOperacao::no56, "5.6 - Isento"},
    {TnfseNaturezaOperacao::no57, "5.7 - Exigibilidade suspensa por decisão judicial"},
    {TnfseNaturezaOperacao::no58, "5.8 - Imposto recolhido com valor fixo"},
    {TnfseNaturezaOperacao::no59, "5.9 - "},
    {TnfseNaturezaOperacao::no60, "6.0 - Prestação de Serviços para outros municípios da federação"},
    {TnfseNaturezaOperacao::no61, "6.1 - Imposto devido no municipio, com obrigação de retenção na fonte"},
    {TnfseNaturezaOperacao::no62, "6.2 - Imposto devido no municipio, sem obrigação de retenção na fonte"},
    {TnfseNaturezaOperacao::no63, "6.3 - Imposto recolhido pelo Regime Único de Arrecadação (Simples Nacional)"},
    {TnfseNaturezaOperacao::no64, "6.4 - Imposto devido fora do municipio com obrigação de retenção"},
    {TnfseNaturezaOperacao::no65, "6.5 - Isento"},
    {TnfseNaturezaOperacao::no66, "6.6 - Imune"},
    {TnfseNaturezaOperacao::no67, "6.7 - Exigibilidade suspensa por decisão judicial"},
    {TnfseNaturezaOperacao::no68, "6.8 - Imposto recolhido com valor fixo"},
    {TnfseNaturezaOperacao::no69, "6.9 - Imposto devido fora do municipio sem obrigação de retenção"},
    {TnfseNaturezaOperacao::no70, "7.0 - Prestação de Serviços para o Exterior"},
    {TnfseNaturezaOperacao::no71, "7.1 - Imposto devido ao municipio"},
    {TnfseNaturezaOperacao::no72, "7.2 - Não tributável"},
    {TnfseNaturezaOperacao::no78, "7.8 - "},
    {TnfseNaturezaOperacao::no79, "7.9 - "},
};

bool ModoComLoteProprioThema(TmodoEnvio AModo) {
  return AModo == TmodoEnvio::meLoteSincrono || AModo == TmodoEnvio::meUnitario || AModo == TmodoEnvio::meTeste;
}

std::string ElementoThema(const std::string& APrefixo, const char* ANome, const std::string& AConteudo) {
  return "<" + APrefixo + ANome + ">" + AConteudo + "</" + APrefixo + ANome + ">";
}

}  // namespace

// ---- Client -----------------------------------------------------------------------------------------

namespace {

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteThema(TOrvoNFSeProviderABRASFv1& p, TMetodo AMetodo) {
  TOrvoNFSeX& owner = p.Owner();
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceThema>(
      p, owner, AMetodo, "text/xml",
      owner.NotasFiscais().Count() <= kMaxRpsLimitadoThema ? kClienteThemaLimitado : kClienteThema,
      std::string(" xmlns=\"") + kNameSpaceServicoThema + "\"");
}

}  // namespace

// ---- Provider ---------------------------------------------------------------------------------------

void TOrvoNFSeProviderThema::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  ConfigMsgDados().LoteRpsSincrono.DocElemento = "EnviarLoteRpsEnvio";
  // Thema's schema takes the cancellation's signature beside the request, after Pedido, and
  // refuses it inside Pedido, where the ABRASF 1.00 model has it.
  ConfigMsgDados().CancelarNFSe.DocElemento = "CancelarNfseEnvio";
}

void TOrvoNFSeProviderThema::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  if (!ModoComLoteProprioThema(Response.ModoEnvio)) {
    TOrvoNFSeProviderABRASFv1::MontarPedidoEmissao(Response);
    return;
  }
  TNotasFiscais& notas = Owner().NotasFiscais();
  if (!ConferirLoteUnitario(Response, notas.Count())) return;
  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params;
  MontarNameSpaces(m.LoteRpsSincrono, m.LoteRpsSincrono.xmlns, params);
  const std::string& p = params.Prefixo;
  const std::string& t = params.Prefixo2;
  std::string lista;
  for (int i = 0; i < notas.Count(); ++i) lista += RpsDaMensagem(*notas.Items(i), t, ConfigAssinar().Rps, false);
  const TConfigWebServices& ws = ConfigWebServices();
  const std::string versao = ws.AtribVerLote.empty() ? "" : " " + ws.AtribVerLote + "=\"" + ws.VersaoDados + "\"";
  const std::string numero = EscaparValorAbrasf(Response.NumeroLote);
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const std::string& raiz = m.LoteRpsSincrono.DocElemento;
  Response.ArquivoEnvio =
      "<" + p + raiz + params.NameSpace + "><" + p + "LoteRps" + (m.GerarNSLoteRps ? params.NameSpace : "") +
      MontarIdLote(numero) + versao + ">" + ElementoThema(t, "NumeroLote", numero) +
      ElementoThema(t, "Cnpj", foundation::FiltrarDigitos(emitente.CNPJ)) +
      MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), t) +
      ElementoThema(t, "QuantidadeRps", std::to_string(notas.Count())) +
      ElementoThema(t, "ListaRps", foundation::TrocarQuebrasDeLinha(lista, "")) + "</" + p + "LoteRps></" + p + raiz +
      ">";
}

void TOrvoNFSeProviderThema::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  if (!ModoComLoteProprioThema(Response.ModoEnvio)) {
    TOrvoNFSeProviderABRASFv1::LerRespostaEmissao(Response);
    return;
  }
  LerRespostaAbrasf(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    LerListaMensagens(raiz, Response, "ListaMensagemRetornoLote", "MensagemRetorno");
    RetirarMensagensRepetidas(Response.Erros);
    Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    Response.Protocolo = dfe::resposta::Texto(raiz, "Protocolo");
    LerNfseDoLoteUnitario(*this, Owner().NotasFiscais(), raiz, Response);
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

std::string TOrvoNFSeProviderThema::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  for (const auto& [valor, texto] : kNaturezasThema)
    if (valor == t) return texto;
  return TOrvoNFSeProviderABRASFv1::NaturezaOperacaoDescricao(t);
}

void TOrvoNFSeProviderThema::LerConfirmacaoCancelamento(const dfe::TOrvoXmlNode* ANode,
                                                        TNFSeWebserviceResponse& Response) {
  const dfe::TOrvoXmlNode* cancelamento = dfe::resposta::Filho(ANode, "NfseCancelamento");
  if (!cancelamento) return;
  if (const dfe::TOrvoXmlNode* confirmacao = dfe::resposta::Filho(cancelamento, "Confirmacao")) {
    Response.DataCanc = dfe::resposta::DataHora(confirmacao, "DataHoraCancelamento", FpFormatoDataHora);
    Response.SucessoCanc = Response.DataCanc > 0;
  }
  Response.DescSituacao.clear();
  if (Response.DataCanc > 0 && Response.SucessoCanc) Response.DescSituacao = "Nota Cancelada";
}

namespace {

void AjustarEscritaThema(TNFSeW_ABRASFv1& w) {
  w.NrOcorrAliquota = w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = 1;
  w.NrOcorrValorIr = w.NrOcorrValorCsll = w.NrOcorrValorIss = 1;
  w.DivAliq100 = !w.Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  // The layout's construction work under the city's spelling of the group, "ContrucaoCivil".
  w.CamposInfRps.Substituir("ConstrucaoCivil", {.Chave = "ConstrucaoCivil",
                                                .Escrever = [](TNFSeW_ABRASFv1& e, dfe::TOrvoXmlNode& no) {
                                                  if (e.NFSe->ConstrucaoCivil.CodigoObra.empty()) return;
                                                  auto obra = e.NovoElemento("ContrucaoCivil");
                                                  e.CamposConstrucaoCivil.Gravar(e, *obra);
                                                  no.AppendChild(std::move(obra));
                                                }});
}

}  // namespace

const TOrvoNFSeProviderThema::TLinha kLinhaThema{
    .AjustarEscrita = &AjustarEscritaThema,
    .AjustarLeitura = [](TNFSeR_ABRASFv1& ALeitor) { ALeitor.CamposConstrucaoCivil.RenomearGrupo("ContrucaoCivil"); },
    .CriarCliente = &CriarClienteThema,
};

}  // namespace orvo::nfse
