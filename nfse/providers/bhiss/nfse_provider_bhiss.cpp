// nfse/providers/bhiss/nfse_provider_bhiss.cpp — BHISS's settings, its unit batch and its reply,
// its range query and its client table.
#include "nfse/providers/bhiss/nfse_provider_bhiss.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;

// The namespace of the ABRASF 2.0x messages, which BHISS uses for its 1.00 messages.
constexpr const char* kNameSpaceAbrasf2BHISS = "http://www.abrasf.org.br/nfse.xsd";

// Header and message each in CDATA; the answer escaped in "outputXML".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteBHISS() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "ws:RecepcionarLoteRpsRequest", TLocalNameSpace::Envelope, "/RecepcionarLoteRps",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::CDATA, {"outputXML", "EnviarLoteRpsResposta"}},
    {TMetodo::tmGerar, "ws:GerarNfseRequest", TLocalNameSpace::Envelope, "/GerarNfse", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::CDATA, {"outputXML", "GerarNfseResposta"}},
    {TMetodo::tmConsultarLote, "ws:ConsultarLoteRpsRequest", TLocalNameSpace::Envelope, "/ConsultarLoteRps",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::CDATA, {"outputXML", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "ws:ConsultarSituacaoLoteRpsRequest", TLocalNameSpace::Envelope,
     "/ConsultarSituacaoLoteRps", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::CDATA,
     {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "ws:ConsultarNfsePorRpsRequest", TLocalNameSpace::Envelope,
     "/ConsultarNfsePorRps", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::CDATA,
     {"outputXML", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "ws:ConsultarNfsePorFaixaRequest", TLocalNameSpace::Envelope, "/ConsultarNfse",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::CDATA, {"outputXML", "ConsultarNfseFaixaResposta"}},
    {TMetodo::tmCancelarNFSe, "ws:CancelarNfseRequest", TLocalNameSpace::Envelope, "/CancelarNfse", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::CDATA, {"outputXML", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The reply made UTF-8 and freed of its declaration, the Body's content, line breaks and markers
// out, the escaped answer decoded and freed of its own declaration; the prefixes stay.
constexpr TPassoLimpeza kLimpezaBHISS[] = {
    {TTipoPassoLimpeza::ReescreverUtf8},       {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::ConteudoBody},         {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades},    {TTipoPassoLimpeza::TirarPrologo},
};

const TTabelaCliente kClienteBHISS{OperacoesDoClienteBHISS, kBHISSNameSpace, kLimpezaBHISS};
const std::string kDeclaracaoBHISS = std::string(" xmlns:ws=\"") + kBHISSNameSpace + "\"";

// The messages of one list of the reply into Erros, a message already there (same code, text and
// correction) read once.
void LerMensagensSemRepeticaoBHISS(const TOrvoXmlNode* ALista, TNFSeWebserviceResponse& Response) {
  if (!ALista) return;
  for (const TOrvoXmlNode* item : ALista->Childrens().FindAllAnyNs("MensagemRetorno")) {
    const TNFSeEventoCollectionItem m = LerMensagemRetorno(item);
    if (m.Descricao.empty()) continue;
    bool repetida = false;
    for (const TNFSeEventoCollectionItem* e : Response.Erros)
      repetida = repetida || (e->Codigo == m.Codigo && e->Descricao == m.Descricao && e->Correcao == m.Correcao);
    if (!repetida) GuardarMensagemRetorno(Response.Erros, m);
  }
}

}  // namespace

namespace {

void AjustarEscritaBHISS(TNFSeW_ABRASFv1& w) {
  w.NrOcorrCodigoPaisTomador = -1;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  w.DivAliq100 = !w.Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  // The intermediary as BHISS's schema takes it: its document and municipal registration inside
  // "IdentificacaoIntermediario", then its name.
  w.CamposIntermediario.Remover({"CpfCnpj", "InscricaoMunicipal"});
  w.CamposIntermediario.InserirAntes(
      "RazaoSocial",
      {.Chave = "IdentificacaoIntermediario", .Escrever = [](TNFSeW_ABRASFv1& e, dfe::TOrvoXmlNode& no) {
         const TDadosIntermediario& i = e.NFSe->Intermediario;
         auto identificacao = e.NovoElemento("IdentificacaoIntermediario");
         identificacao->AppendChild(e.GravarCpfCnpj(i.Identificacao.CpfCnpj));
         identificacao->AppendChild(e.GerarCampo(dfe::TOrvoTipoCampo::tcStr, "#50", "InscricaoMunicipal", 1, 15, 0,
                                                 i.Identificacao.InscricaoMunicipal, "Inscrição Municipal"));
         no.AppendChild(std::move(identificacao));
       }});
}

void ConfigurarBHISS(TOrvoNFSeProviderABRASFv1& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.QuebradeLinha = "|";
  g.NumMaxRpsGerar = 3;
  g.ServicosDisponibilizados.EnviarUnitario = true;

  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.LoteGerarNFSe = true;

  p.UsarNameSpaceUnico(kNameSpaceAbrasf2BHISS);
  TConfigMsgDados& m = p.ConfigMsgDados();
  m.ConsultarNFSe.DocElemento = "ConsultarNfseFaixaEnvio";
  m.GerarNFSe.InfElemento = "LoteRps";
  m.GerarNFSe.DocElemento = "GerarNfseEnvio";
  m.DadosCabecalho = p.MontarCabecalho();
  p.ConfigWebServices().AtribVerLote = "versao";
}

// Every "&>" of a text read as a blank, before the normalisation, which would escape its "&" and
// so keep the pair.
constexpr TPassoLimpeza kLimpezaLeituraBHISS[] = {{TTipoPassoLimpeza::Renomear, "&>", " "}};

void AjustarLeituraBHISS(TNFSeR_ABRASFv1& l) { l.LimpezaAntes = kLimpezaLeituraBHISS; }

}  // namespace

const TOrvoNFSeProviderBHISS::TLinha kLinhaBHISS{
    .Configurar = &ConfigurarBHISS,
    .AjustarEscrita = &AjustarEscritaBHISS,
    .AjustarLeitura = &AjustarLeituraBHISS,
    .Cliente = &kClienteBHISS,
    .Declaracao = kDeclaracaoBHISS,
};

void TOrvoNFSeProviderBHISS::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  if (Response.ModoEnvio != TmodoEnvio::meUnitario) {
    TOrvoNFSeProviderABRASFv1::MontarPedidoEmissao(Response);
    return;
  }
  TNotasFiscais& notas = Owner().NotasFiscais();
  if (!ConferirLoteUnitario(Response, notas.Count())) return;
  std::string lista;
  try {
    for (int i = 0; i < notas.Count(); ++i)
      lista += RpsDaMensagem(*notas.Items(i), "", ConfigAssinar().RpsGerarNFSe, false);
  } catch (const std::exception& e) {
    // The unit send stops at its first unsigned RPS: nothing is sent.
    AdicionarErroAbrasf(Response, Cod801, std::string(Desc801) + e.what());
    return;
  }
  const TConfigMsgDados& m = ConfigMsgDados();
  TFormaLoteUnitario forma;
  forma.Raiz = m.GerarNFSe.DocElemento;
  forma.Lote = m.GerarNFSe.InfElemento;
  forma.NameSpace = m.GerarNFSe.xmlns;
  forma.NameSpaceNoLote = m.GerarNSLoteRps;
  forma.AtributoId = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "";
  forma.AtributoVersao = ConfigWebServices().AtribVerLote;
  forma.Versao = ConfigWebServices().VersaoDados;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  Response.ArquivoEnvio =
      MontarLoteUnitario(forma, Response.NumeroLote, emitente.CNPJ, emitente.InscMun, notas.Count(), lista);
}

void TOrvoNFSeProviderBHISS::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  if (Response.ModoEnvio != TmodoEnvio::meUnitario) {
    TOrvoNFSeProviderABRASFv1::LerRespostaEmissao(Response);
    return;
  }
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerMensagensSemRepeticaoBHISS(dfe::resposta::Filho(raiz, "ListaMensagemRetorno"), Response);
    LerMensagensSemRepeticaoBHISS(dfe::resposta::Filho(raiz, "ListaMensagemRetornoLote"), Response);
    Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    Response.Protocolo = dfe::resposta::Texto(raiz, "Protocolo");
    Response.CodigoVerificacao = dfe::resposta::Texto(raiz, "CodigoVerificacao");
    LerNfseDoLoteUnitario(*this, Owner().NotasFiscais(), raiz, Response);
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

void TOrvoNFSeProviderBHISS::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  if (inf.tpConsulta != TtpConsulta::tcPorNumero && inf.tpConsulta != TtpConsulta::tcPorFaixa) {
    AdicionarErroAbrasf(Response, Cod001, Desc001);
    return;
  }
  if (inf.NumeroIniNFSe.empty()) {
    AdicionarErroAbrasf(Response, Cod105, Desc105);
    return;
  }
  Response.Metodo = TMetodo::tmConsultarNFSe;
  const TConfigMsgDados& m = ConfigMsgDados();
  const std::string& ns = m.ConsultarNFSe.xmlns;
  const std::string prefixo = ns.empty() || m.Prefixo.empty() ? "" : m.Prefixo + ":";
  const std::string declaracao =
      ns.empty() ? "" : (m.Prefixo.empty() ? " xmlns=\"" : " xmlns:" + m.Prefixo + "=\"") + ns + "\"";
  const std::string raiz = prefixo + m.ConsultarNFSe.DocElemento;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const std::string final = foundation::FiltrarDigitos(inf.NumeroFinNFSe);
  Response.ArquivoEnvio = "<" + raiz + declaracao + "><Prestador><Cnpj>" + foundation::FiltrarDigitos(emitente.CNPJ) +
                          "</Cnpj><InscricaoMunicipal>" + foundation::FiltrarDigitos(emitente.InscMun) +
                          "</InscricaoMunicipal></Prestador><Faixa><NumeroNfseInicial>" +
                          foundation::FiltrarDigitos(inf.NumeroIniNFSe) + "</NumeroNfseInicial>" +
                          (inf.NumeroFinNFSe.empty() ? "" : "<NumeroNfseFinal>" + final + "</NumeroNfseFinal>") +
                          "</Faixa><Pagina>" + std::to_string(inf.Pagina) + "</Pagina></" + raiz + ">";
}

}  // namespace orvo::nfse
