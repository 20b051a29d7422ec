// nfse/providers/tinus/nfse_provider_tinus203.cpp — the Tinus 2.03 RPS, its INI reading, its client
// table, its cancellation and the reading of its national-standard NFS-e replies.
#include "nfse/providers/tinus/nfse_provider_tinus203.h"

#include <span>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/giss/nfse_w_giss.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;
using dfe::TOrvoXmlNode;

namespace {

// ---- Writer's values group -----------------------------------------------------------------

// AliquotaDoIss: a rate divided by 100 when the writer says so.
enum class FormaTinus203 : std::uint8_t { Decimal, AliquotaDoIss };

struct CampoValoresTinus203 {
  FormaTinus203 forma;
  const char* id;
  const char* tag;
  int16_t maximo;
  int16_t ocorrencia;
  const char* descricao;
  rtl::Variant (*valor)(const TNFSe&);
};

const CampoValoresTinus203 kValoresTinus203[] = {
    {FormaTinus203::Decimal, "#13", "ValorServicos", 15, 1, "Valor do Serviço",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.ValorServicos; }},
    {FormaTinus203::Decimal, "#14", "ValorDeducoes", 15, 0, "Valor das deduções para ISSQN",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.ValorDeducoes; }},
    {FormaTinus203::Decimal, "#15", "ValorPis", 15, 0, "Valor do PIS",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.ValorPis; }},
    {FormaTinus203::Decimal, "#16", "ValorCofins", 15, 0, "Valor do COFINS",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.ValorCofins; }},
    {FormaTinus203::Decimal, "#17", "ValorInss", 15, 0, "Valor do INSS",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.ValorInss; }},
    {FormaTinus203::Decimal, "#18", "ValorIr", 15, 0, "Valor do IR",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.ValorIr; }},
    {FormaTinus203::Decimal, "#19", "ValorCsll", 15, 0, "Valor do CSLL",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.ValorCsll; }},
    {FormaTinus203::Decimal, "#23", "OutrasRetencoes", 15, 0, "Valor de Outras Retenções",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.OutrasRetencoes; }},
    {FormaTinus203::Decimal, "#23", "ValTotTributos", 15, 0, "",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.ValorTotalTributos; }},
    {FormaTinus203::Decimal, "#21", "ValorIss", 15, 0, "Valor do Imposto sobre Serviço",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.ValorIss; }},
    {FormaTinus203::AliquotaDoIss, "#25", "Aliquota", 5, 0, "Alíquota",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.Aliquota; }},
    {FormaTinus203::Decimal, "#27", "DescontoIncondicionado", 15, 0, "Valor Desconto Incondicionado",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.DescontoIncondicionado; }},
    {FormaTinus203::Decimal, "#28", "DescontoCondicionado", 15, 0, "Valor Desconto Condicionado",
     [](const TNFSe& n) -> rtl::Variant { return n.Servico.Valores.DescontoCondicionado; }},
};

void AnexarTinus203(dfe::TOrvoXmlNode& APai, TNFSeWClass::TNode AFilho) {
  if (AFilho) APai.AppendChild(std::move(AFilho));
}

// ---- Client ----------------------------------------------------------------------------------

// The message itself as the Body's child; the action after the base is the message's name.
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteTinus203() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "", TLocalNameSpace::Nenhum, "EnviarLoteRpsEnvio", "", "", TEmpacotamento::Elementos,
     {"outputXML", "EnviarLoteRpsResposta"}},
    {TMetodo::tmRecepcionarSincrono, "", TLocalNameSpace::Envelope, "EnviarLoteRpsSincronoEnvio", "", "",
     TEmpacotamento::Elementos, {"outputXML", "EnviarLoteRpsSincronoResposta"}},
    {TMetodo::tmGerar, "", TLocalNameSpace::Envelope, "GerarNfseEnvio", "", "", TEmpacotamento::Elementos,
     {"outputXML", "GerarNfseResposta"}},
    {TMetodo::tmConsultarLote, "", TLocalNameSpace::Envelope, "ConsultarLoteRpsEnvio", "", "",
     TEmpacotamento::Elementos, {"outputXML", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "", TLocalNameSpace::Envelope, "ConsultarNfseRpsEnvio", "", "",
     TEmpacotamento::Elementos, {"outputXML", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmCancelarNFSe, "", TLocalNameSpace::Envelope, "CancelarNfseEnvio", "", "", TEmpacotamento::Elementos,
     {"outputXML", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The Body's content, the entities decoded, the usual prefixes out.
constexpr TPassoLimpeza kLimpezaTinus203[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::LimparPrefixos},
};

// The message itself, unchanged: no operation element around it.
std::string ElementoTinus203(TOrvoNFSeX&, const TOperacaoCliente&, const std::string&, const std::string&,
                             const std::string& AMensagem) {
  return AMensagem;
}

const TTabelaCliente kClienteTinus203{OperacoesDoClienteTinus203, "http://nfse.abrasf.org.br/WSNFSE203.Service2.nfseSOAP.",
                                      kLimpezaTinus203, &ElementoTinus203};

// The verification code and key of a national NFS-e: the digits of its "infNFSe" Id.
std::string ChaveDoInfNFSeTinus203(const TOrvoXmlNode* AInfNFSe) {
  return foundation::FiltrarDigitos(dfe::resposta::Atributo(AInfNFSe, "Id"));
}

// The child, or an exception that names it (a reply that lacks it is unreadable).
const TOrvoXmlNode* FilhoExigidoTinus203(const TOrvoXmlNode* APai, const char* ANome) {
  const TOrvoXmlNode* no = dfe::resposta::Filho(APai, ANome);
  if (!no) throw dfe::EOrvoDFeException(std::string("elemento ") + ANome + " não encontrado");
  return no;
}

// The cancellation carries the NFS-e's key, the code and the reason again after
// "CodigoCancelamento" (the key checked before the message is built).
constexpr TAjustePedido kAjustesTinus203[] = {
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Elemento, "CodigoCancelamento", TLugarNoPedido::Depois, "ADNChave",
     TValorDoPedido::ChaveNFSe},
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Elemento, "ADNChave", TLugarNoPedido::Depois, "ADNCodMotivo",
     TValorDoPedido::CodigoCancelamento},
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Elemento, "ADNCodMotivo", TLugarNoPedido::Depois, "ADNMotivo",
     TValorDoPedido::MotivoCancelamento},
};

}  // namespace

const TTabelaCliente& TabelaTinus203(TOrvoNFSeX&) { return kClienteTinus203; }
std::string DeclaracaoTinus203(TOrvoNFSeX&, TMetodo) {
  return std::string(" xmlns:nfse=\"") + kBaseServicoAbrasf2 + "\"";
}

// ---- Writer ------------------------------------------------------------------------------------

void TNFSeW_Tinus203::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  NrOcorrDiscriminacao_1 = -1;
  NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = 1;
  NrOcorrCodigoMunic_2 = 1;
  NrOcorrCodigoNBS = 0;  // only when the note gives one: the schema takes no empty code
  using W = TNFSeW_ABRASFv2;
  CamposDeclaracao.Manter({"Rps", "Competencia", "Servico", "Prestador", "Tomador", "Intermediario", "ConstrucaoCivil",
                           "RegimeEspecialTributacao", "OptanteSimplesNacional", "IncentivoFiscal"});
  // Tinus's published 2.03 schema closes the declaration with the IBS/CBS group alone (no
  // "regApTribSN").
  CamposDeclaracao.Acrescentar({.Chave = "IBSCBS", .Escrever = [](W& e, dfe::TOrvoXmlNode& no) {
                                  if (TemGrupoIBSCBS(*e.NFSe)) no.AppendChild(e.GravarIBSCBS(e.NFSe->IBSCBS));
                                }});
}

bool TNFSeW_Tinus203::GerarXml() {
  const bool r = TNFSeW_ABRASFv2::GerarXml();
  if (NFSe->infNFSe.IBSCBS.cLocalidadeIncid > 0) AnexarTinus203(*Document().Root(), GravarIBSCBSNfse());
  return r;
}

TNFSeWClass::TNode TNFSeW_Tinus203::GravarValores() {
  TNode no = NovoElemento("Valores");
  for (const CampoValoresTinus203& c : kValoresTinus203) {
    const TOrvoTipoCampo tipo = c.forma == FormaTinus203::Decimal ? tcDe2 : FormatoAliq;
    rtl::Variant valor = c.valor(*NFSe);
    if (c.forma == FormaTinus203::AliquotaDoIss) valor = AjustarAliquota(DivAliq100, NFSe->Servico.Valores.Aliquota);
    AnexarTinus203(*no, GerarCampo(tipo, c.id, c.tag, 1, c.maximo, c.ocorrencia, valor, c.descricao));
  }
  return no;
}

// ---- Reader ------------------------------------------------------------------------------------

void AjustarLeituraTinus203(TNFSeR_PadraoNacional& ALeitor) {
  ALeitor.SecoesIni.Acrescentar({"IBSCBSNFSE", [](TNFSeR_PadraoNacional& l, const rtl::TMemIniFile& AINIRec) {
                                   if (l.FpTipoXML != "NFSE") l.LerSecaoIBSCBSNfse(AINIRec, l.NFSe->infNFSe.IBSCBS);
                                 }});
}

// ---- Provider ----------------------------------------------------------------------------------

void TOrvoNFSeProviderTinus203::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "\\s\\n";
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
}

void TOrvoNFSeProviderTinus203::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const std::string dada = rtl::Trim(Response.InfCancelamento.ChaveNFSe);
  if (dada.empty()) {
    AdicionarErroAbrasf(Response, Cod118, Desc118);
    return;
  }
  // "ADNChave" takes the national key's 50 digits; a note's "infNFSe" Id carries them after "NFS",
  // and a key given as the Id is the same key. Anything else is refused before a message is built.
  const std::string chave = dada.starts_with("NFS") ? dada.substr(3) : dada;
  if (chave.size() != 50 || foundation::FiltrarDigitos(chave) != chave) {
    AdicionarErroAbrasf(Response, Cod999, "Chave da NFSe inválida: " + dada);
    return;
  }
  Response.InfCancelamento.ChaveNFSe = chave;
  TOrvoNFSeProviderABRASFv2::MontarPedidoCancelaNFSe(Response);
}

void TOrvoNFSeProviderTinus203::AjustarPedido(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  AplicarAjustesPedido(kAjustesTinus203, *this, Response, AMetodo);
}

void TOrvoNFSeProviderTinus203::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    Response.Protocolo = dfe::resposta::Texto(raiz, "Protocolo");
    if (Response.ModoEnvio != TmodoEnvio::meLoteSincrono && Response.ModoEnvio != TmodoEnvio::meUnitario) return;

    for (const TOrvoXmlNode* comp : CompNfseDaEmissao(raiz, Response)) {
      const TOrvoXmlNode* nfse = dfe::resposta::Filho(comp, "Nfse");
      if (!nfse) return;
      const TOrvoXmlNode* inf = FilhoExigidoTinus203(nfse, "infNFSe");
      const std::string chave = ChaveDoInfNFSeTinus203(inf);
      Response.CodigoVerificacao = chave;
      Response.NumeroNota = dfe::resposta::Texto(inf, "nNFSe");
      Response.Data = dfe::resposta::DataHora(inf, "dhProc", FpFormatoDataEmissao);
      Response.Status = dfe::resposta::Inteiro(inf, "cStat");

      std::string numeroRps, serieRps;
      if (const TOrvoXmlNode* dps = dfe::resposta::Filho(inf, "DPS")) {
        const TOrvoXmlNode* infDps = FilhoExigidoTinus203(dps, "infDPS");
        numeroRps = dfe::resposta::Texto(infDps, "nDPS");
        serieRps = dfe::resposta::Texto(infDps, "serie");
      }
      TNotasFiscais& notas = Owner().NotasFiscais();
      TNotaFiscal* nota = !numeroRps.empty() ? notas.FindByRps(numeroRps) : notas.FindByNFSe(Response.NumeroNota);

      auto* resumo = Response.Resumos.New();
      resumo->NumeroNota = Response.NumeroNota;
      resumo->CodigoVerificacao = chave;
      resumo->NumeroRps = numeroRps;
      resumo->SerieRps = serieRps;
      resumo->ChaveDFe = chave;
      resumo->XmlRetorno = comp->InnerXml();

      nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(comp));
      GravarArquivoNfse(*nota);
      resumo->NomeArq = nota->NomeArq;
    }
  });
}

void TOrvoNFSeProviderTinus203::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!Response.ArquivoRetorno.empty()) Response.Situacao = "3";
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Situacao = dfe::resposta::Texto(raiz, "Situacao");
    const TOrvoXmlNode* lista = dfe::resposta::Filho(raiz, "ListaNfse");
    if (!lista) {
      // A batch not processed yet, or refused, names no note: its messages say why.
      if (Response.Erros.Count() == 0) AdicionarErroAbrasf(Response, Cod202, Desc202);
      return;
    }
    LerListaMensagens(lista, Response, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TOrvoXmlNodeArray comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    for (const TOrvoXmlNode* comp : comps) {
      LerConfirmacaoCancelamento(comp, Response);
      const TOrvoXmlNode* inf = FilhoExigidoTinus203(FilhoExigidoTinus203(comp, "Nfse"), "infNFSe");
      TNfseRetornadaAbrasf nota;
      nota.NumeroNota = dfe::resposta::Texto(inf, "nNFSe");
      nota.CodigoVerificacao = ChaveDoInfNFSeTinus203(inf);
      nota.Data = dfe::resposta::DataHora(inf, "dhProc", FpFormatoDataEmissao);
      if (const TOrvoXmlNode* dps = dfe::resposta::Filho(inf, "DPS")) {
        const TOrvoXmlNode* infDps = FilhoExigidoTinus203(dps, "infDPS");
        nota.NumeroRps = dfe::resposta::Texto(infDps, "nDPS");
        nota.CampoRps = "infDPS/nDPS";
        nota.SerieRps = dfe::resposta::Texto(infDps, "serie");
      }
      GuardarNfseRetornadaAbrasf(*this, Owner().NotasFiscais(), nota, comp, Response).second->ChaveDFe =
          nota.CodigoVerificacao;
      Response.Situacao = "4";
    }
  });
}

void TOrvoNFSeProviderTinus203::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    const TOrvoXmlNode* grupo = dfe::resposta::Filho(raiz, "ListaNfse");
    if (!grupo) grupo = dfe::resposta::Filho(raiz, "CompNfse");
    if (!grupo) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    LerConfirmacaoCancelamento(grupo, Response);
    const TOrvoXmlNode* nfse = dfe::resposta::Filho(grupo, "Nfse");
    if (!nfse) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    const TOrvoXmlNode* inf = dfe::resposta::Filho(nfse, "infNFSe");
    if (!inf) return;
    Response.NumeroNota = dfe::resposta::Texto(inf, "nNFSe");
    Response.CodigoVerificacao = ChaveDoInfNFSeTinus203(inf);
    Response.Data = dfe::resposta::DataHora(inf, "dhProc", FpFormatoDataEmissao);
    Response.Status = dfe::resposta::Inteiro(inf, "cStat");

    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(Response.NumeroNota);
    if (!nota) {
      const TOrvoXmlNode* declaracao = dfe::resposta::Filho(inf, "DPS");
      if (!declaracao) declaracao = dfe::resposta::Filho(inf, "DeclaracaoPrestacaoServico");
      if (!declaracao) declaracao = dfe::resposta::Filho(inf, "Rps");
      if (!declaracao) return;
      const TOrvoXmlNode* infDeclaracao = dfe::resposta::Filho(declaracao, "infDPS");
      if (!infDeclaracao) infDeclaracao = dfe::resposta::Filho(declaracao, "InfDeclaracaoPrestacaoServico");
      if (!infDeclaracao) return;
      std::string numeroRps = dfe::resposta::Texto(infDeclaracao, "nDPS");
      const TOrvoXmlNode* rps = dfe::resposta::Filho(infDeclaracao, "Rps");
      if (numeroRps.empty() && rps) {
        Response.Status = dfe::resposta::Inteiro(rps, "Status");
        numeroRps = dfe::resposta::Texto(dfe::resposta::Filho(rps, "IdentificacaoRps"), "Numero");
      }
      if (!numeroRps.empty()) nota = notas.FindByRps(numeroRps);
    }
    nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(nfse));
    GravarArquivoNfse(*nota);
  });
}

}  // namespace orvo::nfse
